/*
 * Implements the data module shared by the file writers. It binds the auxiliary datasets to the
 * main connection, defines the supplier and current-account balance tables written back by key,
 * and holds the run's month, dates and accumulated failure text. Helpers convert commitment
 * numbers and map FONRO codes to the product's codes, read once and cached until iniciaExecucao.
 * Others count a file's lines and turn a writer's exception into a FalhaEscrita. The per-file
 * methods each hand a description to escreveArquivo, with or without the error log.
 */
#include "submission/gera_arquivo_txt.h"

#include "core/database/entity_code.h"
#include "core/database/location_codes.h"
#include "core/database/main_data_module.h"
#include "platform/files/paths.h"
#include "platform/value/errors.h"
#include "submission/appropriation_files.h"
#include "submission/budget_files.h"
#include "submission/budget_update_files.h"
#include "submission/error_log.h"
#include "submission/writer_frame.h"

#include <QFile>

namespace murav::submission {

namespace {

// The accounting product's own code of an 8-character FONRO code: the first four characters
// and a two-digit detail taken from the last four, or "" where the product has none.
QString fonteDorvDe(const QString& fonro) {
  const QString grupo = fonro.left(4);
  bool numero = false;
  const int detalhe = fonro.mid(4, 4).toInt(&numero);
  // A detail from 0 to 99 is kept in two digits: "15000007" has group "1500" and detail 7, giving
  // "150007".
  if (numero && detalhe >= 0 && detalhe < 100) return grupo + QString::number(detalhe).rightJustified(2, u'0');
  // When the detail is larger or not a number, groups 1214 and 1215 take detail 21. Groups 1410
  // and 1420 take the detail's first two characters, so "14101234" gives "141012". Any other group
  // yields "".
  if (grupo == QLatin1String("1214") || grupo == QLatin1String("1215")) return grupo + QStringLiteral("21");
  if (grupo == QLatin1String("1410") || grupo == QLatin1String("1420")) return grupo + fonro.mid(4, 2);
  return {};
}

}  // namespace

namespace {

using db::FieldDefinition;

FieldDefinition texto(const char16_t* nome, int tamanho) {
  return FieldDefinition::data(QString::fromUtf16(nome), FieldType::String, tamanho);
}

FieldDefinition numero(const char16_t* nome, FieldType tipo) {
  return FieldDefinition::data(QString::fromUtf16(nome), tipo);
}

FieldDefinition obrigatorio(FieldDefinition f) {
  f.required = true;
  return f;
}

// A column of the key that finds a row when it is written back.
FieldDefinition chave(FieldDefinition f) {
  // Key columns are required too, since a row written back is located by them.
  f.inKey = true;
  return obrigatorio(std::move(f));
}

// A table of the accounting database written back row by row, found by its key alone.
void gravaPelaChave(db::ClientDataSet& cds, const QString& tabela, const QString& sql,
                    const std::vector<FieldDefinition>& campos) {
  cds.setCommandText(sql);
  cds.setTableName(tabela);
  // Write-backs locate a row by its key fields alone, not by the other columns' old values.
  cds.setUpdateMode(db::UpdateMode::WhereKeyOnly);
  for (const FieldDefinition& f : campos) cds.addField(f);
}

}  // namespace

TdmGeraArquivoTxt::TdmGeraArquivoTxt() : cdsAux(QStringLiteral("cdsAux")) {
  // Every dataset that runs SQL gets the main connection. conexao() throws when the main data
  // module is absent, so construction fails without it.
  for (db::ClientDataSet* cds : {&cdsAux, &cdsValida, &cdsAux2, &cdsFORNECEDOR, &cdsSaldo, &cdsCC})
    cds->setRunner(&conexao());
  // Suppliers are keyed by CPFCNPJ alone, and REF must be filled.
  gravaPelaChave(cdsFORNECEDOR, QStringLiteral("SAGRES_FORNECEDOR"), QStringLiteral("SELECT * FROM SAGRES_FORNECEDOR"),
                 {chave(texto(u"CPFCNPJ", 20)), obrigatorio(texto(u"REF", 10)), texto(u"NOME", 80), texto(u"ENDERECO", 120),
                  texto(u"NUMERO", 10), texto(u"BAIRRO", 80), texto(u"CEP", 20), texto(u"FONE", 20),
                  texto(u"TIPO", 10), texto(u"UF", 2), texto(u"CIDADE", 80)});
  // A balance row is keyed by entity, year, month, account and current account together.
  gravaPelaChave(cdsCC, QStringLiteral("MURAV_SALDO_CC"),
                 QStringLiteral("select * from MURAV_SALDO_CC where empresa is null"),
                 {chave(numero(u"EMPRESA", FieldType::Integer)), chave(texto(u"EXERCICIO", 4)), chave(texto(u"MES", 10)),
                  chave(texto(u"BALCO", 21)), chave(texto(u"CONTACORRENTE", 60)),
                  numero(u"SALDO_INICIAL", FieldType::Float), texto(u"SALDO_INICIAL_DC", 1),
                  numero(u"DEBITO", FieldType::Float), numero(u"CREDITO", FieldType::Float),
                  numero(u"SALDO_FINAL", FieldType::Float), texto(u"SALDO_FINAL_DC", 1),
                  numero(u"DEBITO_ENCER", FieldType::Float), numero(u"CREDITO_ENCER", FieldType::Float)});
  // cdsSaldo gets fields only, with no table, command or update mode, so nothing here writes it
  // back.
  for (const FieldDefinition& f : {texto(u"BALCO", 21), texto(u"CONTACORRENTE", 23), texto(u"TIPO", 50),
                                   texto(u"D_C", 1), numero(u"SALDO", FieldType::Float)})
    cdsSaldo.addField(f);
}

TdmGeraArquivoTxt::~TdmGeraArquivoTxt() = default;

db::Connection& TdmGeraArquivoTxt::conexao() const {
  if (!Conexao()) throw Error(QStringLiteral("O módulo de dados principal não foi criado."));
  return *Conexao();
}

std::optional<Entidade> TdmGeraArquivoTxt::buscaEntidade(const QString& codigo) const {
  const EntidadeDigitada e = procuraEntidade(conexao(), codigo);
  // An unknown code yields nullopt; a found entity's numeric code is turned into text.
  if (!e.existe) return std::nullopt;
  return Entidade{QString::number(e.codigo), e.nome, e.codaudesp, e.tipo};
}

QString TdmGeraArquivoTxt::exercicio() { return ExercicioDaEmpresa(); }

void TdmGeraArquivoTxt::defineMes(const QString& mes) {
  const int m = mes.toInt();
  const int ano = Mexer.toInt();
  // mes must be a month number and Mexer the year. The end date uses UltimoDiaMes for that month
  // and year, and the SQL texts quote dates as dd.mm.yyyy, with the day padded to two digits.
  DtIni = QDate(ano, m, 1);
  DtFim = QDate(ano, m, UltimoDiaMes(m, ano));
  vMES = mes;
  sDtIni = QStringLiteral("'01.%1.%2'").arg(mes, Mexer);
  sDtFim = QStringLiteral("'%1.%2.%3'").arg(DtFim.day(), 2, 10, QLatin1Char('0')).arg(mes, Mexer);
}

void TdmGeraArquivoTxt::limpaMensagens() {
  FMsgAux.clear();
  LimparMsgs();
}

// An empty text or one of spaces only becomes kVazio; any other text is returned unchanged, spaces
// included.
QString TdmGeraArquivoTxt::textoOuVazio(const QString& texto) {
  for (const QChar c : texto)
    if (c != u' ') return texto;
  return kVazio;
}

QString TdmGeraArquivoTxt::DEVOLVE_NEMPG(const QString& EMPENHO, const QString& Tipo) {
  const qsizetype L = EMPENHO.size();
  // Under six characters the number is returned as given.
  if (L < 6) return EMPENHO;
  if (Tipo == QLatin1String("D")) {
    // Under "D", seven characters with '0' at index 3 become "0", the first three and the three
    // after it: "1230456" gives "0123456". Longer numbers keep four characters and three from
    // index 5: "12345678" gives "1234678".
    if (L == 7 && EMPENHO.at(3) == u'0') return QStringLiteral("0") + EMPENHO.left(3) + EMPENHO.mid(4, 3);
    if (L > 7) return EMPENHO.left(4) + EMPENHO.mid(5, 3);
    return EMPENHO;
  }
  // Under "M", six characters get a leading zero: "123456" gives "0123456". Any other type or
  // length is returned unchanged.
  if (Tipo == QLatin1String("M") && L == 6) return QStringLiteral("0") + EMPENHO;
  return EMPENHO;
}

QString TdmGeraArquivoTxt::devolveFonteDorv(const QString& fonte) {
  if (!fontesDorv_) {
    // The whole mapping is small and does not change during a run, so it is read once.
    QHash<QString, QString> mapa;
    const DataPacket fontes = conexao().select(
        QStringLiteral("SELECT CAST(fonro AS varchar(8)) fonro FROM FONRO WHERE CHAR_LENGTH(fonro) = 8 ORDER BY 1"));
    for (const auto& row : fontes.rows) {
      const QString codigo = row.at(0).asString();
      // Only the first occurrence of a repeated code is mapped.
      if (!mapa.contains(codigo)) mapa.insert(codigo, fonteDorvDe(codigo));
    }
    fontesDorv_ = std::move(mapa);
  }
  // A code not in the table gives an empty string.
  return fontesDorv_->value(fonte);
}

QString TdmGeraArquivoTxt::devolveCaminho(const QString& codigo) const { return CaminhoSistema(codigo); }

void TdmGeraArquivoTxt::registraErro(LogErros& log, int SEQ, const QString& TIPO, const QString& ID,
                                     const QString& ERRO, const QString& SOLUCAO) {
  // ComErro is set only when the log accepts a new error; a duplicate leaves it as it was.
  if (log.registra(SEQ, TIPO, ID, ERRO, SOLUCAO)) ComErro = true;
}

int TdmGeraArquivoTxt::QuantasLin(const QString& nomeDoArquivo) {
  QFile f(nomeDoArquivo);
  if (!f.open(QIODevice::ReadOnly))
    throw Error(QStringLiteral("Não foi possível abrir o arquivo %1: %2").arg(nomeDoArquivo, f.errorString()));
  int linhas = 0;
  char ultimo = '\n';
  QByteArray bloco;
  // Reads in 256 KiB blocks, counting '\n' bytes. ultimo starts as '\n', so an empty file counts 0
  // lines, and "a\nb" counts 2.
  while (!(bloco = f.read(256 * 1024)).isEmpty()) {
    linhas += int(bloco.count('\n'));
    ultimo = bloco.back();
  }
  if (f.error() != QFileDevice::NoError)
    throw Error(QStringLiteral("Não foi possível ler o arquivo %1: %2").arg(nomeDoArquivo, f.errorString()));
  // A last line without a line end is a line too.
  return ultimo == '\n' ? linhas : linhas + 1;
}

void TdmGeraArquivoTxt::falhaEscrita(const std::exception& causa) {
  const QString texto = QString::fromUtf8(causa.what()).trimmed();
  // A blank exception text adds nothing but still throws.
  if (!texto.isEmpty()) {
    // Each failure's text joins the earlier ones, separated by '\r', so the thrown message shows
    // every failure of the run so far.
    if (!ErrosAcumulados.isEmpty()) ErrosAcumulados += QLatin1Char('\r');
    ErrosAcumulados += texto;
  }
  FMsgErro = QStringLiteral("Erro gerando arquivos \r\r(") + ErrosAcumulados + QStringLiteral(")");
  throw FalhaEscrita(FMsgErro);
}

void TdmGeraArquivoTxt::iniciaExecucao() {
  // Starts a run: clears the accumulated errors, drops the FONRO cache so it is read again, and
  // closes two auxiliary datasets.
  ErrosAcumulados.clear();
  fontesDorv_.reset();
  cdsValida.close();
  cdsAux2.close();
}

// Null when there is no main data module.
std::shared_ptr<pcasp::IPCASP> TdmGeraArquivoTxt::devolvePCASP() const { return dm ? dm->PCASP_OBJ : nullptr; }

QString TdmGeraArquivoTxt::TipoContabil(const QString& campo) { return campo.left(1); }

// The per-file methods pass the error log, except ElencoContas, RelacionamentoReceitaOrcamentaria
// and PrevisaoReceita, which pass null.
void TdmGeraArquivoTxt::Orcamento(LogErros& cdsXML_Erros) { escreveArquivo(arquivoOrcamento(), &cdsXML_Erros); }

void TdmGeraArquivoTxt::UnidadeOrcamentaria(LogErros& cdsXML_Erros) {
  escreveArquivo(arquivoUnidadeOrcamentaria(), &cdsXML_Erros);
}

void TdmGeraArquivoTxt::Programas(LogErros& cdsXML_Erros) { escreveArquivo(arquivoProgramas(), &cdsXML_Erros); }

void TdmGeraArquivoTxt::Acao(LogErros& cdsXML_Erros) { escreveArquivo(arquivoAcao(), &cdsXML_Erros); }

void TdmGeraArquivoTxt::Dotacao(LogErros& cdsXML_Erros) { escreveArquivo(arquivoDotacao(), &cdsXML_Erros); }

void TdmGeraArquivoTxt::ElencoContas() { escreveArquivo(arquivoElencoContas(), nullptr); }

void TdmGeraArquivoTxt::CadastroContas(LogErros& cdsXML_Erros) {
  escreveArquivo(arquivoCadastroContas(), &cdsXML_Erros);
}

void TdmGeraArquivoTxt::RelacionamentoReceitaOrcamentaria() {
  escreveArquivo(arquivoRelacionamentoReceitaOrcamentaria(), nullptr);
}

void TdmGeraArquivoTxt::PrevisaoReceita() { escreveArquivo(arquivoPrevisaoReceita(), nullptr); }

void TdmGeraArquivoTxt::AtualizacaoOrcamentaria(LogErros& cdsXML_Erros) {
  escreveArquivo(arquivoAtualizacaoOrcamentaria(), &cdsXML_Erros);
}

void TdmGeraArquivoTxt::NormaAtualizacao(LogErros& cdsXML_Erros) {
  escreveArquivo(arquivoNormaAtualizacao(), &cdsXML_Erros);
}

QString arquivoParametros() { return arquivoParametrosModulo(); }

}  // namespace murav::submission
