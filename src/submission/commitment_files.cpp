/*
 * Describes the three fixed-width text files of commitments sent to the court: the month's
 * commitments (file 14), their annulments (15) and their reinforcements (16). Each
 * DescricaoArquivo bundles an SQL builder, a field layout given as start position, width, source
 * and optional steps, an optional preparo, a per-row derivados that defines computed columns, and
 * validation rules that read those columns. The helpers in the empenho namespace turn raw columns
 * into court codes. For file 14, derivaEmpenho reads the sub-element table and the authoriser
 * register that preparo loads, so preparo must run first. Each public accessor builds its
 * description once as a function-local static.
 */
#include "submission/commitment_files.h"

#include "core/util/fixed_width.h"
#include "platform/db/dataset/client_dataset.h"
#include "platform/db/query.h"
#include "platform/text/formats.h"
#include "core/database/court_tables.h"
#include "submission/appropriation_files.h"
#include "submission/gera_arquivo_txt.h"

#include <QStringList>

namespace murav::submission {

namespace empenho {

// Matching is exact, so the argument must have the dotted form that classificacao builds. For
// these classifications the creditor document is all zeros, and the missing tax id rule does not
// apply.
bool despesaComPessoal(const QString& classificacao) {
  static const QStringList pessoal = {
      QStringLiteral("3.1.90.01"), QStringLiteral("3.1.90.03"), QStringLiteral("3.1.90.04"), QStringLiteral("3.1.90.05"),
      QStringLiteral("3.1.90.08"), QStringLiteral("3.1.90.09"), QStringLiteral("3.1.90.11"), QStringLiteral("3.1.90.16"),
      QStringLiteral("3.1.90.91"), QStringLiteral("3.1.90.92")};
  return pessoal.contains(classificacao);
}

QString classificacao(const Linha& l) {
  return l.texto(u"CATEGORIA") + u'.' + l.texto(u"GRUPO") + u'.' + l.texto(u"MODALIDADE") + u'.' + l.texto(u"ELEMENTO");
}

// Only the last five characters before the slash are kept, and the year is read from at most ten
// trimmed characters after it. With seculo20 "012", "123/23" gives "123"+"20"+"23" to
// ZerosEsquerda at width 9, and "98/95" gives "981995". A year that starts with any other digit
// drops the year, and text with no slash goes whole to ZerosEsquerda.
QString numeroLicitacao(const QString& numlic, QStringView seculo20) {
  if (numlic.isEmpty()) return {};
  const qsizetype barra = numlic.indexOf(u'/');
  if (barra < 0) return ZerosEsquerda(numlic, 9);
  const QString numero = numlic.left(barra).right(5);
  const QString ano = numlic.mid(barra + 1, 10).trimmed();
  if (ano.isEmpty()) return numero;
  if (seculo20.contains(ano.at(0))) return ZerosEsquerda(numero + QStringLiteral("20") + ano, 9);
  if (ano.at(0) == u'9') return ZerosEsquerda(numero + QStringLiteral("19") + ano, 9);
  return numero;
}

QString modalidadeLicitacao(const QString& licit, bool dispensaEInexigibilidade) {
  // The table is scanned in order and the first word found wins, so text containing both PREG and
  // CONCORR gives "0". Matching is case-sensitive.
  static const struct {
    const char* palavra;
    const char* codigo;
    bool somenteComDispensa;
  } modalidades[] = {
      {"PREG", "0", false},     {"CONCORR", "1", false}, {"TOMADA", "2", false}, {"CONVITE", "3", false},
      {"CONCURSO", "4", false}, {"LEIL", "5", false},    {"DISPENSA", "6", true}, {"INEXI", "8", true},
  };
  for (const auto& m : modalidades) {
    // Without the flag, a dispensa or inexigibility text falls through to "9". This file always
    // passes false.
    if (m.somenteComDispensa && !dispensaEInexigibilidade) continue;
    if (licit.contains(QLatin1String(m.palavra))) return QString::fromLatin1(m.codigo);
  }
  return QStringLiteral("9");
}

QString tipoEmpenho(const QString& tpem, bool comExercicioAnterior) {
  // "EX" counts as "1" only with the flag, and this file passes false. An unknown or empty type
  // gives an empty code.
  if (tpem == u"OR" || tpem == u"AD" || (comExercicioAnterior && tpem == u"EX")) return QStringLiteral("1");
  if (tpem == u"ES" || tpem == u"RD") return QStringLiteral("2");
  if (tpem == u"GL") return QStringLiteral("3");
  return {};
}

// Line breaks are removed first, then the text is cleaned, then it is cut to largura characters.
QString historico(const QString& produ, int largura) { return LimpaCampoTexto(RetiraQuebraLinha(produ)).left(largura); }

Fonte historicoOu(int largura, const QString& seVazio) {
  return [largura, seVazio](const Linha& l) {
    const QString produ = l.texto(u"PRODU");
    // The seVazio text is returned unchanged: it is neither cleaned nor cut.
    return produ.isEmpty() ? seVazio : historico(produ, largura);
  };
}

bool elementoDesconhecido(const Linha& l, const QString& coluna) {
  const QString codigo = l.texto(coluna).trimmed();
  // A blank code is not flagged. A code is flagged only when the court's element table has no row
  // with that CODIGO.
  return !codigo.isEmpty() && l.D.cdsElemXML.lookup(u"CODIGO", {Value(codigo)}, u"CODIGO").isNull();
}

QString subelemento(const QString& desdobro, const QString& classificacao) {
  if (desdobro.isEmpty()) return QStringLiteral("999");
  if (classificacao == u"3.1.90.11") return desdobro == u"03" ? QStringLiteral("001") : QStringLiteral("999");
  return QStringLiteral("0") + desdobro;
}

bool carregaSubelementos(TdmGeraArquivoTxt& D) {
  return carregaTabela(TabelaTce::SubElementoDespesa, D.cdsSUB);
}

bool subelementoNaTabela(const TdmGeraArquivoTxt& D, int elemento, int sub) {
  const Value el(QString::number(elemento));
  // The table's SUB is tried both zero-padded and plain, so sub 7 matches "007" or "7".
  for (const QString& s : {QStringLiteral("%1").arg(sub, 3, 10, QLatin1Char('0')), QString::number(sub)})
    if (!D.cdsSUB.lookup(u"ELEMENTO;SUB", {el, Value(s)}, u"SUB").isNull()) return true;
  return false;
}

QString documentoCredor(const Linha& l, const QString& classificacao,
                        const std::function<QString(const QString&)>& comoNumero) {
  // Personnel rows get zeros whatever INSMF holds.
  if (despesaComPessoal(classificacao)) return QStringLiteral("00000000000000");
  const bool semCpfCnpj = LimpaCampoTexto(l.texto(u"INSMF")).isEmpty();
  // Before 2011 the court took a creditor without a tax id as "all nines".
  if (semCpfCnpj && l.D.ANO.toInt() < 2011) return QStringLiteral("99999999999999");
  // With no tax id, from 2011 on the supplier code CODIF is sent instead. comoNumero lets the
  // caller choose how that text is reduced before NumeroSemPonto fixes it at 14.
  return NumeroSemPonto(comoNumero(l.texto(semCpfCnpj ? u"CODIF" : u"INSMF")), 14);
}

// The elemento argument picks the column that feeds position 47. The fixed fields fill positions
// 37 to 53, and the caller's fields are appended after them in the order given.
std::vector<Campo> camposDoEmpenho(const QString& elemento, std::vector<Campo> seguintes) {
  std::vector<Campo> campos = dotacao::camposDaAcao(
      {7, 4, fonte::anoDaData(QStringLiteral("DATAE"))},
      {
          {37, 6, fonte::zeros()},
          {43, 1, fonte::coluna(QStringLiteral("CATEGORIA")), {passo::numeroSemPonto(1)}},
          {44, 1, fonte::coluna(QStringLiteral("GRUPO")), {passo::numeroSemPonto(1)}},
          {45, 2, fonte::coluna(QStringLiteral("MODALIDADE")), {passo::numeroSemPonto(2)}},
          {47, 2, fonte::coluna(elemento), {passo::numeroSemPonto(2)}},
          {49, 3, fonte::coluna(QStringLiteral("SUBELEMENTO"))},
          {52, 2, fonte::coluna(QStringLiteral("MODALIDADE_LICITACAO")), {passo::numeroSemPonto(2)}},
      });
  // seguintes is taken by value, so moving from it leaves the caller's vector untouched.
  for (Campo& c : seguintes) campos.push_back(std::move(c));
  return campos;
}

Texto erroSubelemento() {
  const QString palavras = QStringLiteral("SUBELEMENTO INFORMADO NO EMPENHO - [");
  // SUBELEMENTO_INFORMADO is defined only for rows marked invalid, so this text is only meaningful
  // when the rule's condition holds.
  return Texto(palavras, [palavras](const Linha& l) {
    return palavras + l.texto(u"CLASSIFICACAO") + QStringLiteral(" (") + l.texto(u"SUBELEMENTO_INFORMADO") +
           QStringLiteral(") ] NÃO É VÁLIDO");
  });
}

}  // namespace empenho

namespace {

using namespace empenho;

// The file tag shared by every rule of file 14.
const QString kEmpenhos = QStringLiteral("EMPENHOS");

// ---- The month's commitments ------------------------------------------------------------

// The commitments of the month on budget fichas, each with the history of the first movement
// of its number. The authoriser of the ficha's unit on the commitment's date is looked up per
// row (derivaEmpenho) in the register read once; the unit and the date are in the selection,
// so the rows stay the same distinct rows.
QString sqlEmpenhos(TdmGeraArquivoTxt& D) {
  // VADEM > 0 and an empty or null REFORCO keep annulments and reinforcements out, because those
  // go to files 15 and 16. PRODU is the first movement's history for the same number and ficha.
  return QStringLiteral(
             "SELECT DISTINCT B.CODLO as UNIDADE, B.FUNCAO, B.SUBFUNCAO, B.PROGRAMA, B.PROJATIV, A.CATEGORIA, A.GRUPO, "
             "A.MODALIDADE, A.ELEMENTO, A.DESDOBRO, B.ELEMENTO as ELEMENTO_DOTACAO, A.LICIT, "
             "COALESCE(A.PROCLIC,'') as NUMLIC, A.NEMPG, A.TPEM, A.DATAE, A.VADEM, C.INSMF, O.NUMERO, O.ANO, C.CODIF, "
             "COALESCE(A.FONRO, B.FONRO) AS VINCODIGO_TCE, "
             "CASE WHEN E.TIPO = '1' THEN '1' WHEN E.TIPO = '2' THEN '2' WHEN E.TIPO IN (3,4) THEN '9' END AS TIPO_ACAO, "
             "(SELECT FIRST 1 H.PRODU FROM DESPES H WHERE H.NEMPG = A.NEMPG AND H.FICHA = A.FICHA) AS PRODU "
             "FROM DESPES A INNER JOIN DESDIS B ON B.FICHA = A.FICHA INNER JOIN DESFOR C ON C.CODIF = A.CODIF "
             "INNER JOIN TABPROJATIV E ON E.PROJATIV = B.PROJATIV LEFT JOIN CADOBRA O ON O.SEQUENCIAL = A.CODOBRA "
             "WHERE (A.VADEM > 0) AND (A.REFORCO = '' OR A.REFORCO IS NULL) AND (B.EXTRA = 'N') ") +
         filtroEmpresa(D, QStringLiteral("B")) + QStringLiteral("AND ") + periodo(D, QStringLiteral("A.DATAE")) +
         QStringLiteral(" ORDER BY A.NEMPG");
}

// The sub-element of the commitment: the one its breakdown gives, when the court's table has
// it under the element; else the element's catch-all "999". A breakdown the table has neither
// for is an error, sent as "999".
void subelementoDoEmpenho(Linha& l, const QString& classificacao) {
  const QString desdobro = l.texto(u"DESDOBRO");
  // Trace for breakdown "07" under element 30: sub is "007". It is kept if the table has 30/007 or
  // 30/7. Otherwise it becomes "999", and it is valid only if the table has 30/999.
  QString sub = empenho::subelemento(desdobro, classificacao);
  bool invalido = false;
  // If the sub-element table is not active, no check is made and the computed sub is sent as is.
  if (!desdobro.isEmpty() && l.D.cdsSUB.active()) {
    const int elemento = text::strToInt(l.texto(u"ELEMENTO"));
    bool numero = false;
    // A sub that is not numeric counts as absent from the table.
    const int codigo = NumeroSemPonto(sub, 3).toInt(&numero);
    if (!numero || !empenho::subelementoNaTabela(l.D, elemento, codigo)) {
      invalido = !empenho::subelementoNaTabela(l.D, elemento, 999);
      // The rejected sub is stored so the error text can show what was informed.
      if (invalido) l.define(QStringLiteral("SUBELEMENTO_INFORMADO"), Value(sub));
      sub = QStringLiteral("999");
    }
  }
  l.define(QStringLiteral("SUBELEMENTO"), Value(sub));
  // Always defined, so the subelement rule can read the flag on every row.
  l.define(QStringLiteral("SUBELEMENTO_INVALIDO"), Value(invalido));
}

void derivaEmpenho(Linha& l) {
  // The authoriser is looked up by the row's unit and commitment date in the register loaded by
  // preparo. An empty result trips the kSemOrdenador rule.
  l.define(QStringLiteral("AG_CPF"), l.D.ordenadores.cpf(l.valor(u"UNIDADE"), l.valor(u"DATAE")));
  // The classification is computed once and reused for the creditor document and the sub-element.
  // It is also stored for the rules to read.
  const QString cls = empenho::classificacao(l);
  l.define(QStringLiteral("CLASSIFICACAO"), Value(cls));
  l.define(QStringLiteral("ELEMENTO_DA_DOTACAO"), dotacao::elementoTce(l.valor(u"ELEMENTO_DOTACAO")));
  l.define(QStringLiteral("DOCUMENTO_CREDOR"),
           Value(empenho::documentoCredor(l, cls, [](const QString& t) { return SoNumeros(t); })));
  const QString modalidade = empenho::modalidadeLicitacao(l.texto(u"LICIT"), false);
  l.define(QStringLiteral("MODALIDADE_LICITACAO"), Value(modalidade));
  // With modality "9" the number is blank. The set "012" makes years starting 0, 1 or 2 read as
  // 20xx.
  l.define(QStringLiteral("NUMERO_LICITACAO"),
           Value(modalidade == u"9" ? QString()
                                    : NumeroSemPonto(empenho::numeroLicitacao(l.texto(u"NUMLIC"), u"012"), 9)));
  l.define(QStringLiteral("TIPO_EMPENHO"), Value(empenho::tipoEmpenho(l.texto(u"TPEM"), false)));
  // The limit of 510 equals the width of the history field at position 86. An empty history
  // becomes a fixed text, which also falls under the short-history rule.
  QString historico = empenho::historico(l.texto(u"PRODU"), 510);
  if (historico.isEmpty()) historico = QStringLiteral("NADA INFORMADO");
  l.define(QStringLiteral("HISTORICO"), Value(historico));
  subelementoDoEmpenho(l, cls);
}

// The errors of a commitment; the log keeps one per ID, whatever the error.
Regra regraEmpenho(Fonte ID, Texto ERRO, const QString& SOLUCAO, Condicao falha) {
  // 14 is the number of the commitments file.
  return {14, kEmpenhos, std::move(ID), std::move(ERRO), SOLUCAO, std::move(falha)};
}

DescricaoArquivo descreveEmpenhos() {
  DescricaoArquivo a{
      14, QStringLiteral("Empenhos.txt"), 643, sqlEmpenhos,
      empenho::camposDoEmpenho(
          QStringLiteral("ELEMENTO_DA_DOTACAO"),
          {
              {54, 7, fonte::numeroDoEmpenho(QStringLiteral("NEMPG")), {passo::numeroSemPonto(7)}},
              {61, 1, fonte::coluna(QStringLiteral("TIPO_EMPENHO"))},
              {62, 8, fonte::dataDDMMAAAA(QStringLiteral("DATAE"))},
              {70, 16, fonte::valor(QStringLiteral("VADEM"))},
              {86, 510, fonte::coluna(QStringLiteral("HISTORICO"))},
              {596, 14, fonte::coluna(QStringLiteral("DOCUMENTO_CREDOR"))},
              {610, 9, fonte::coluna(QStringLiteral("NUMERO_LICITACAO"))},
              {619, 6, fonte::fonteDorv(QStringLiteral("VINCODIGO_TCE"))},
              {625, 11, fonte::coluna(QStringLiteral("AG_CPF")), {passo::soNumeros(), passo::numeroSemPonto(11)}},
              {636, 2, fonte::coluna(QStringLiteral("ELEMENTO")), {passo::numeroSemPonto(2)}},
          })};
  // The year is set before the rules and documentoCredor compare it with 2011.
  a.preparo = [](EscritaArquivo& e) {
    e.D.ANO = TdmGeraArquivoTxt::exercicio();
    empenho::carregaSubelementos(e.D);
    e.D.ordenadores.carrega(e.D.conexao());
  };
  a.derivados = derivaEmpenho;
  // The ID shown in the log for most rules. The shorter numero source is used for the history and
  // sub-element rules.
  const Fonte empenhoId = [](const Linha& l) {
    return QStringLiteral("EMPENHO: ") + TdmGeraArquivoTxt::textoOuVazio(l.texto(u"NEMPG"));
  };
  const Fonte numero = fonte::textoOuVazio(QStringLiteral("NEMPG"));
  a.regras = {
      regraEmpenho(empenhoId, kElementoInvalido, kSolucaoElemento,
                   [](const Linha& l) { return empenho::elementoDesconhecido(l, QStringLiteral("ELEMENTO")); }),
      regraEmpenho(empenhoId, QStringLiteral("FONTE DE RECURSO DE DESPESA INVÁLIDO"),
                   QStringLiteral("INFORME NO MODULO CONTAS MENU DESPESA > \"EMPENHOS\", ALTERE E CORRIJA A FONTE DE "
                                  "RECURSO DE DESPESA"),
                   [](const Linha& l) { return l.texto(u"VINCODIGO_TCE").trimmed().isEmpty(); }),
      regraEmpenho(fonte::textoOuVazio(QStringLiteral("CODIF")), QStringLiteral("CPF/CNPJ DO CREDOR INVALIDO"),
                   QStringLiteral("INFORME NO MODULO CONTAS MENU CADASTROS AUXILIARES, 3-FORNECEDORES"),
                   [](const Linha& l) {
                     // This mirrors documentoCredor: from 2011, a non-personnel row without INSMF
                     // is flagged, because its CODIF is sent in place of a tax id.
                     return !empenho::despesaComPessoal(l.texto(u"CLASSIFICACAO")) && l.D.ANO.toInt() >= 2011 &&
                            l.texto(u"INSMF").isEmpty();
                   }),
      regraEmpenho(fonte::textoOuVazio(QStringLiteral("UNIDADE")), kSemOrdenador,
                   QStringLiteral("INFORME NESSE MÓDULO NO MENU \"CADASTROS AUXILIARES\"> \"CADASTRO DE ORDENADORES DE "
                                  "DESPESA\""),
                   [](const Linha& l) { return SoNumeros(l.texto(u"AG_CPF")).trimmed().isEmpty(); }),
      regraEmpenho(numero, kHistoricoCurto, kSolucaoEmpenhos,
                   [](const Linha& l) { return l.texto(u"HISTORICO").size() < 50; }),
      regraEmpenho(numero,
                   erroSubelemento(), kSolucaoEmpenhos, [](const Linha& l) { return l.valor(u"SUBELEMENTO_INVALIDO").asBoolean(); }),
  };
  return a;
}

// ---- Annulments and reinforcements of commitments ------------------------------------------

// The movements of the month of one kind on budget fichas, summed per unit, number, date,
// commitment and ficha, in the order of those five; `condicao` tells the kind and `soma` how
// the amount is summed.
QString sqlMovimentos(TdmGeraArquivoTxt& D, const QString& soma, const QString& condicao) {
  // The five grouped columns are the first five selected, and the amount is summed over each
  // group. The caller's condicao is placed right after WHERE.
  return QStringLiteral(
             "SELECT DISTINCT B.CODLO as UNIDADE, A.NEMPG, A.DATAE, A.PKEMPA, A.FICHA, "
             "(SELECT FIRST 1 H.PRODU FROM DESPES H WHERE H.NEMPG = A.NEMPG AND H.FICHA = A.FICHA) AS PRODU, ") +
         soma +
         QStringLiteral(" as VADEM FROM DESPES A INNER JOIN DESDIS B ON B.FICHA = A.FICHA "
                        "INNER JOIN DESFOR C ON C.CODIF = A.CODIF WHERE ") +
         condicao + QStringLiteral(" ") + filtroEmpresa(D, QStringLiteral("B")) + QStringLiteral(" AND ") +
         periodo(D, QStringLiteral("A.DATAE")) + QStringLiteral(" GROUP BY 1, 2, 3, 4, 5") + ordem(5);
}

// The number of the commitment a movement belongs to, by its key; empty when the movement
// names none, or one that is gone.
void numeroDoEmpenhoOriginal(Linha& l) {
  // The movement's PKEMPA is matched against the commitments' PKEMP. The query runs once per row.
  db::Query& q = l.consulta(QStringLiteral("SELECT DESPES.NEMPG  AS \"NUMEST\" FROM DESPES WHERE DESPES.PKEMP = :PKEMPA"));
  q.setParam(u"PKEMPA", l.valor(u"PKEMPA"));
  q.open();
  // With no match, NUMEST is empty, and the field at position 21 reads from it.
  l.define(QStringLiteral("NUMEST"), q.eof() ? Value(QString()) : Value(q.field(u"NUMEST").asString()));
  q.close();
}

DescricaoArquivo descreveMovimento(int numero, const QString& nome, const QString& soma, const QString& condicao) {
  // Each movement line is 214 wide. NUMEST comes from derivados, and the other fields come
  // straight from the query.
  DescricaoArquivo a{numero, nome, 214,
                     [soma, condicao](TdmGeraArquivoTxt& D) { return sqlMovimentos(D, soma, condicao); },
                     {
                         {7, 4, fonte::exercicio()},
                         {11, 10, fonte::coluna(QStringLiteral("UNIDADE")), {passo::completaZerosEsquerda(10)}},
                         {21, 7, fonte::numeroDoEmpenho(QStringLiteral("NUMEST")), {passo::numeroSemPonto(7)}},
                         {28, 7, fonte::numeroDoEmpenho(QStringLiteral("NEMPG")), {passo::numeroSemPonto(7)}},
                         {35, 8, fonte::dataDDMMAAAA(QStringLiteral("DATAE"))},
                         {43, 16, fonte::valor(QStringLiteral("VADEM"))},
                         {59, 150, empenho::historicoOu(510, QStringLiteral("NAO INFORMADO")), {passo::limpaCampoTexto()}},
                     }};
  // This runs per row and defines NUMEST before the fields are formatted.
  a.derivados = numeroDoEmpenhoOriginal;
  return a;
}

}  // namespace

const DescricaoArquivo& arquivoEmpenhos() {
  // Built on the first call and shared by every later caller.
  static const DescricaoArquivo a = descreveEmpenhos();
  return a;
}

// The annulments are negative: their sum is sent as a positive amount.
const DescricaoArquivo& arquivoEmpenhoEstorno() {
  // File 15 takes rows with a negative amount. Multiplying the sum by -1 makes a group totalling
  // -250 send 250.
  static const DescricaoArquivo a = descreveMovimento(15, QStringLiteral("EmpenhoEstorno.txt"),
                                                      QStringLiteral("(SUM(A.VADEM)*-1)"),
                                                      QStringLiteral("(A.VADEM < 0) AND (B.EXTRA = 'N')"));
  return a;
}

const DescricaoArquivo& arquivoEmpenhoReforco() {
  // File 16 takes positive rows marked REFORCO = 'S', the same rows that the commitments query
  // excludes.
  static const DescricaoArquivo a =
      descreveMovimento(16, QStringLiteral("EmpenhoReforco.txt"), QStringLiteral("SUM(A.VADEM)"),
                        QStringLiteral("(A.VADEM > 0) AND (A.REFORCO = 'S') AND (B.EXTRA = 'N')"));
  return a;
}

}  // namespace murav::submission
