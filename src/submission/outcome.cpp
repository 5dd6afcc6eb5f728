#include <QCoreApplication>

#include "core/database/main_data_module.h"
#include "platform/value/errors.h"
#include "submission/gera_arquivo_txt.h"

// What a run changes in the accounting database besides its files, and how it judges itself.
namespace murav::submission {

namespace {

Tdm& principal() {
  if (!dm) throw Error(QStringLiteral("O módulo de dados principal não foi criado."));
  return *dm;
}

void executa(const QString& sql) {
  db::Query& q = principal().qrAtualiza;
  q.setSql(sql);
  q.execute();
  q.close();
}

// The causes of the writers' failures belong to the program's life: they go when it ends.
void esqueceErrosAcumulados() { ErrosAcumulados().clear(); }
[[maybe_unused]] const bool kEsqueceAoEncerrar = (qAddPostRoutine(esqueceErrosAcumulados), true);

}  // namespace

void TdmGeraArquivoTxt::atualizaTabelasDataInserir() {
  if (sDtIni.mid(4, 2) != QLatin1String("01")) return;
  // A January run sends every register whole, so each row starts the year with January as the
  // month it was sent in; the corrections move single rows to a later month afterwards. In
  // January the period starts on the 1st of January of the fiscal year.
  for (const char* tabela : {"DESDIS", "RECDIS", "DESCON", "VINCODIGO", "CONPLA_DORV"})
    executa(QStringLiteral("UPDATE ") + QLatin1String(tabela) + QStringLiteral(" SET DT_INSERIR = ") + sDtIni);
}

void TdmGeraArquivoTxt::atualizaDesconCLASSPI() {
  executa(QStringLiteral("update descon set CLASSPI = 1 where CLASSPI is null"));
}

bool TdmGeraArquivoTxt::GerouArquivos() {
  limpaMensagens();
  if (ComErro) {
    FMsgErro = QStringLiteral("Arquivos Gerados Com Erro, Clique em Visualizar Erros para Conferir!");
    return false;
  }
  if (!ARQUIVOEXPORTAR) {
    FMsgErro = QStringLiteral("Nenhum Arquivo para Ser Exportado!");
    return false;
  }
  FMsgSucesso = QStringLiteral("Arquivos Gerados Com Sucesso!");

  // A clean run locks the chosen entity's journal up to the month's end; the lock only moves
  // forward.
  const QString empresa = camposValidacao.Empresa.trimmed();
  if (empresa.isEmpty()) return true;
  // One conditional statement, so that two runs of different months at once can never
  // move the lock back.
  db::Query& q = principal().qrAux;
  q.setSql(QStringLiteral("update tabempresa set travadiario = ") + sDtFim +
           QStringLiteral(" where empresa = :EMPRESA and (travadiario is null or travadiario <= ") + sDtFim +
           QStringLiteral(")"));
  q.setParam(u"EMPRESA", Value(empresa));
  const qint64 alteradas = q.execute();
  q.close();
  if (alteradas == 0) return true;
  FMsgAux = QStringLiteral("Trava Diário adicionada com sucesso! Data(") + QString(sDtFim).replace(u'.', u'/') +
            QStringLiteral(").");
  return true;
}

void TdmGeraArquivoTxt::buscaConplaTce() {
  cdsAux.close();
  cdsAux.setCommandText(QStringLiteral(
      "SELECT BALCO, TITCO,"
      " CASE D_C WHEN 'D' THEN '0' WHEN 'C' THEN '1' ELSE '2' END AS NATUREZA,"
      " CASE TIPO WHEN 'A' THEN 'S' ELSE 'N' END AS ESCRITURACAO,"
      " FUNCAO,"
      " CASE GRUPO WHEN 'O' THEN '1' WHEN 'C' THEN '4' ELSE '3' END AS SISTEMA,"
      " CASE WHEN COALESCE(SUBSTRING(ESPECIFIC FROM 2 FOR 1), '') = '' THEN '99'"
      " ELSE SUBSTRING(ESPECIFIC FROM 2 FOR 1) END AS ESPECIFIC"
      " FROM CONPLA_TCE ORDER BY BALCO"));
  cdsAux.open();
  cdsAux.first();
}

}  // namespace murav::submission
