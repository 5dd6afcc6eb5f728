#include <functional>

#include "core/database/main_data_module.h"
#include "platform/db/transaction_guard.h"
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

// One write of the run, all of it or nothing: in a transaction of its own with the short
// wait, or within the one already open.
void numaTransacao(const std::function<void()>& escrita) {
  db::TransactionGuard transacao(principal().Conexao, TdmGeraArquivoTxt::kEsperaCurta);
  escrita();
  transacao.commit();
}

// Runs `escrita` as one write; false, with everything it wrote undone, when another user
// holds one of its rows. Any other failure is undone too and propagates.
bool semConflito(const std::function<void()>& escrita) {
  try {
    numaTransacao(escrita);
    return true;
  } catch (const DatabaseError& e) {
    if (!db::isLockConflict(e)) throw;
    return false;
  }
}

}  // namespace

void TdmGeraArquivoTxt::atualizaTabelasDataInserir() {
  if (sDtIni.mid(4, 2) != QLatin1String("01")) return;
  // A January run sends every register whole, so each row starts the year with January as the
  // month it was sent in; the corrections move single rows to a later month afterwards. In
  // January the period starts on the 1st of January of the fiscal year.
  numaTransacao([this] {
    for (const char* tabela : {"DESDIS", "RECDIS", "DESCON", "VINCODIGO", "CONPLA_DORV"})
      executa(QStringLiteral("UPDATE ") + QLatin1String(tabela) + QStringLiteral(" SET DT_INSERIR = ") + sDtIni);
  });
}

void TdmGeraArquivoTxt::atualizaDesconCLASSPI() {
  numaTransacao([] { executa(QStringLiteral("update descon set CLASSPI = 1 where CLASSPI is null")); });
}

bool TdmGeraArquivoTxt::atualizaCadastros() {
  limpaMensagens();
  if (semConflito([this] {
        atualizaTabelasDataInserir();
        atualizaDesconCLASSPI();
      }))
    return true;
  FMsgErro = QStringLiteral(
      "Outro usuário está alterando, neste momento, cadastros que a geração dos arquivos precisa atualizar "
      "(fichas, contas, vínculos ou plano de contas).\r\rNada foi alterado e nenhum arquivo foi gerado. Gere os "
      "arquivos novamente quando o outro usuário concluir a alteração.");
  return false;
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
  qint64 alteradas = 0;
  const bool travou = semConflito([&] {
    db::Query& q = principal().qrAux;
    q.setSql(QStringLiteral("update tabempresa set travadiario = ") + sDtFim +
             QStringLiteral(" where empresa = :EMPRESA and (travadiario is null or travadiario <= ") + sDtFim +
             QStringLiteral(")"));
    q.setParam(u"EMPRESA", Value(empresa));
    alteradas = q.execute();
    q.close();
  });
  if (!travou) {
    // The files are whole and stay; only the lock could not move.
    FMsgSucesso.clear();
    FMsgErro = QStringLiteral(
        "Os arquivos foram gerados, mas a Trava do Diário não foi alterada: outro usuário está alterando, neste "
        "momento, o cadastro da entidade.\r\rGere os arquivos novamente quando o outro usuário concluir a "
        "alteração, para que o diário seja travado.");
    return false;
  }
  if (alteradas == 0) return true;
  FMsgAux = QStringLiteral("Trava Diário adicionada com sucesso! Data(") + QString(sDtFim).replace(u'.', u'/') +
            QStringLiteral(").");
  return true;
}

QString TdmGeraArquivoTxt::sqlPlanoTce() {
  return QStringLiteral(
      "SELECT BALCO, TITCO,"
      " CASE D_C WHEN 'D' THEN '0' WHEN 'C' THEN '1' ELSE '2' END AS NATUREZA,"
      " CASE TIPO WHEN 'A' THEN 'S' ELSE 'N' END AS ESCRITURACAO,"
      " FUNCAO,"
      " CASE GRUPO WHEN 'O' THEN '1' WHEN 'C' THEN '4' ELSE '3' END AS SISTEMA,"
      " CASE WHEN COALESCE(SUBSTRING(ESPECIFIC FROM 2 FOR 1), '') = '' THEN '99'"
      " ELSE SUBSTRING(ESPECIFIC FROM 2 FOR 1) END AS ESPECIFIC"
      " FROM CONPLA_TCE ORDER BY BALCO");
}

void TdmGeraArquivoTxt::buscaConplaTce() {
  cdsAux.close();
  cdsAux.setCommandText(sqlPlanoTce());
  cdsAux.open();
  cdsAux.first();
}

}  // namespace murav::submission
