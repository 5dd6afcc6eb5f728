/*
 * Builds the net current revenue report. Each year's XML work file is first checked and then
 * rewritten with the fifteen fixed rows; amounts typed into it stay as they are. The typed amounts
 * are then read back, and one grouped query per database sums the receipts by month. prepara
 * merges these into cdsImp across fourteen month slots. It caps the fund's row, fills the total
 * rows in table order and adds the two twelve-month totals. The same packet then feeds the main
 * layout and its summary subreport. preencheCabecalho takes its month captions from cdsImp, so it
 * can only follow prepara.
 */
#include "reports/lc101/net_current_revenue.h"

#include "core/database/location_codes.h"
#include "core/database/main_data_module.h"
#include "platform/db/dataset/data_packet_xml.h"
#include "platform/db/query.h"
#include "platform/files/file_writing.h"
#include "platform/files/paths.h"
#include "platform/report/captions.h"
#include "platform/value/errors.h"
#include "reports/frame/annex_layout.h"
#include "reports/lc101/lc101_common.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <array>
#include <iterator>

namespace murav::reports::lc101 {

using namespace murav::report;

namespace {

// Amounts print with a thousands separator, two decimals and a leading minus when negative.
const QString kMoeda = QStringLiteral("#,0.00;-#,0.00");

// The work file's fields, in the order the peer program reads them.
QList<db::FieldDefinition> camposAnexo3() {
  using db::FieldDefinition;
  // The order is RECEITA, NOME and TIPO, then twelve money columns named after the upper-cased
  // months (JANEIRO to DEZEMBRO), then TITULO, ID and FILTRO: eighteen fields in all.
  QList<FieldDefinition> f{FieldDefinition::data(QStringLiteral("RECEITA"), FieldType::String, 10),
                           FieldDefinition::data(QStringLiteral("NOME"), FieldType::String, 45),
                           FieldDefinition::data(QStringLiteral("TIPO"), FieldType::String, 2)};
  for (int m = 1; m <= 12; ++m) f << FieldDefinition::money(nomeDoMes(m).toUpper());
  f << FieldDefinition::data(QStringLiteral("TITULO"), FieldType::String, 2)
    << FieldDefinition::data(QStringLiteral("ID"), FieldType::String, 5)
    << FieldDefinition::data(QStringLiteral("FILTRO"), FieldType::String, 150);
  return f;
}

// Blank texts of LinhaAnexo3, such as an empty tipo or filtro, are stored as null cells, not as
// empty strings.
Value textoOuNulo(const QString& s) { return s.isEmpty() ? Value() : Value(s); }

// A file that cannot be opened and a file that cannot be parsed both become murav::Error naming
// the file; a parser's std::exception is wrapped with its message.
db::XmlPacket lePacote(const QString& arquivo) {
  QFile f(arquivo);
  if (!f.open(QIODevice::ReadOnly))
    throw Error(QStringLiteral("Não foi possível ler o arquivo \"%1\": %2.").arg(arquivo, f.errorString()));
  try {
    return db::readXmlPacket(f.readAll());
  } catch (const std::exception& e) {
    throw Error(QStringLiteral("O arquivo \"%1\" não pôde ser lido: %2").arg(arquivo, QString::fromUtf8(e.what())));
  }
}

// Linear, case-insensitive search that returns the first field with that name, or -1 when none has
// it.
qsizetype indice(const QList<db::FieldDefinition>& campos, QStringView nome) {
  for (qsizetype i = 0; i < campos.size(); ++i)
    if (campos[i].name.compare(nome, Qt::CaseInsensitive) == 0) return i;
  return -1;
}

// The report's slot fields: slot 0 is MES / M, slot k MESk / Mk.
QString campoValor(int faixa) { return faixa == 0 ? QStringLiteral("MES") : QStringLiteral("MES%1").arg(faixa); }
// Slot 0 gives "M" and slot 3 gives "M3". preencheCabecalho prefixes "pp" to reach the layout
// captions ppM and ppM3.
QString campoMes(int faixa) { return faixa == 0 ? QStringLiteral("M") : QStringLiteral("M%1").arg(faixa); }

// The receipts of each row the database fills: the condition on the receipt's ficha (f) and
// its link code (v).
struct Medida {
  // Matched against the ID column of the report rows, not against RECEITA.
  const char* id;
  const char* condicao;
};
// The order matters: sqlDoAno puts condition i in result column i + 1, and somasDoAno reads it
// back into medidas[i]. Rows 00020, 00060, 00070, 00140 and 00300 have no entry; they are totals
// or headings.
const Medida kMedidas[] = {
    {"00010", "f.codre like '1%' and v.classe<>'A' and v.classe<>'L'"},
    {"00030", "f.codre like '1%' and v.classe='A' and v.tipo='A'"},
    {"00040", "f.codre like '1%' and v.classe='A' and v.tipo='F'"},
    {"00050", "f.codre like '1%' and v.classe='A' and v.tipo='E'"},
    {"00080", "f.codre like '171%' and f.tipo='TI'"},
    {"00090",
     "((substring(f.codre from 1 for 10) in ('1210.29.07','1210.29.08','1210.29.09','1210.29.10','1210.29.11',"
     "'1210.29.12')) or (f.codre like '12%' and f.tipo='CS'))"},
    {"00100", "((f.codre like '1210.46%') or (f.codre like '12%' and f.tipo='CF'))"},
    {"00110", "(f.codre like '1724%' and f.tipo='FU')"},
    {"00120", "(f.tipo='RP')"},
    {"00130", "(f.tipo='OD')"},
};

// Sums per month (1 to 12).
using PorMes = std::array<Decimal, 13>;

// Ten measures, so the query returns columns 0 (month), 1 to 10 (measures), 11 (fund deductions)
// and 12 (fund revenue).
constexpr size_t kNumMedidas = std::size(kMedidas);

// What the year's receipts give the report: the sums of each row the database fills, and
// the fund's deductions and revenue, month by month.
struct SomasDoAno {
  // Indexed like kMedidas; index 0 of each PorMes stays unused, since months run from 1 to 12.
  std::array<PorMes, kNumMedidas> medidas{};
  PorMes deducoesFundo{};
  PorMes receitaFundo{};
};

// These two sums follow the measures in the query, so their columns are kNumMedidas + 1 and
// kNumMedidas + 2.
const char* const kDeducoesFundo = "(f.codre like '97%' or f.codre like '95%')";
const char* const kReceitaFundo = "f.codre like '1724%'";

// One reading of the receipts for every sum. The conditions read only the receipt's ficha
// and its link code, so the receipts are first summed per ficha and month and each
// condition is tested once per such sum, not once per receipt. The link code is joined on
// its key, so a ficha meets it once at most, and a condition on it admits no ficha
// without one, as an inner join would.
QString sqlDoAno() {
  // A case with no else sums only the receipts that meet the condition, so each measure is one
  // column of a single pass over the grouped receipts.
  QStringList somas;
  const auto soma = [&](const char* condicao) {
    somas << QStringLiteral("sum(case when %1 then x.varec end)").arg(QLatin1String(condicao));
  };
  for (const Medida& m : kMedidas) soma(m.condicao);
  soma(kDeducoesFundo);
  soma(kReceitaFundo);
  return QStringLiteral("select x.mes, ") + somas.join(QStringLiteral(", ")) +
         QStringLiteral(" from (select r.ficha, extract(month from r.dtlan) as mes, sum(r.varec) as varec"
                        " from receit r group by r.ficha, extract(month from r.dtlan)) x"
                        " inner join recdis f on f.ficha=x.ficha"
                        " left join vincodigo v on v.vingrupo=f.vingrupo and v.vincodigo=f.vincodigo"
                        " group by x.mes");
}

// A single query per database; the caller passes this year's connection or ConexaoAnt.
SomasDoAno somasDoAno(db::Connection& conexao) {
  SomasDoAno r;
  db::Query q(conexao, QStringLiteral("cdsAux"));
  q.setSql(sqlDoAno());
  for (q.open(); !q.eof(); q.next()) {
    const qint64 mes = q.field(0).asInteger();
    // Rows whose month falls outside 1 to 12 are dropped, so they cannot index past the PorMes
    // arrays.
    if (mes < 1 || mes > 12) continue;
    const auto m = size_t(mes);
    // The offset of one skips column 0, the month.
    for (size_t i = 0; i < kNumMedidas; ++i) r.medidas[i][m] += q.field(int(i) + 1).asDecimal();
    r.deducoesFundo[m] += q.field(int(kNumMedidas) + 1).asDecimal();
    r.receitaFundo[m] += q.field(int(kNumMedidas) + 2).asDecimal();
  }
  return r;
}

// Local shorthand that keeps this file's calls short, with the same defaults as textoLC101.
Component texto(const QString& nome, const QString& t, double x, double y, double w, double pts = 7,
                bool negrito = false) {
  return textoLC101(nome, t, x, y, w, pts, negrito);
}

// The name column is 54 wide and each of the seven amount columns is 20.5, so a full row is 54 + 7
// × 20.5 = 197.5.
const double kNome = 54;
const double kValor = 20.5;

// The summary subreport shows slots 4 down to 0, oldest on the left, followed by Total and
// BimAnterior. Its captions ppM4 to ppM are filled in by preencheCabecalho.
ReportLayout layoutResumo() {
  ReportLayout r;
  r.name = QStringLiteral("ResumoRCL");
  r.dataSource = QStringLiteral("cdsResumo");
  Band& t = r.setTitle(9, QStringLiteral("ResumoTitulo"));
  t.add(shape(QStringLiteral("ResumoFaixa"), ShapeKind::Rectangle, QColor(216, 216, 216))
            .at(0, 0, kNome + 7 * kValor, 8.5));
  t.add(texto(QStringLiteral("ResumoReceitas"), QStringLiteral("Receitas Correntes"), kCaptionClearanceMm, 2,
              kNome - 0.5 - kCaptionClearanceMm, 7, true));
  // Listed oldest first, so the reference month's caption ppM sits in column 4, under "Mes ref.".
  const QStringList meses{QStringLiteral("ppM4"), QStringLiteral("ppM3"), QStringLiteral("ppM2"), QStringLiteral("ppM1")};
  for (int i = 0; i < meses.size(); ++i)
    t.add(texto(meses[i], QString(), kNome + i * kValor, 2, kValor - 1, 7, true).alignRight());
  t.add(texto(QStringLiteral("ResumoMesRef"), QStringLiteral("Mes ref."), kNome + 4 * kValor, 0.5,
              kValor - 1, 7, true)
            .alignRight());
  t.add(texto(QStringLiteral("ppM"), QString(), kNome + 4 * kValor, 4.5, kValor - 1, 7, true).alignRight());
  t.add(texto(QStringLiteral("ResumoTituloTotal"), QStringLiteral("Total"), kNome + 5 * kValor, 2, kValor - 1,
              7, true)
            .alignRight());
  t.add(texto(QStringLiteral("ResumoApuracao"), QStringLiteral("Apuracao"), kNome + 6 * kValor, 0.5,
              kValor - 1, 7, true)
            .alignRight());
  t.add(texto(QStringLiteral("ResumoBimAnterior"), QStringLiteral("Bim Anterior"), kNome + 6 * kValor, 4.5,
              kValor - 1, 7, true)
            .alignRight());
  Band& d = r.setDetail(4, QStringLiteral("ResumoDetalhe"));
  d.add(dataField(QStringLiteral("ResumoNOME"), QStringLiteral("NOME")).withFont(QStringLiteral("Arial"), 7).at(0.5, 0.3, kNome - 1, 3.5));
  // The same left-to-right order as the captions: slot 4 in column 0 through slot 0 in column 4,
  // then Total in column 5.
  const QStringList campos{QStringLiteral("MES4"), QStringLiteral("MES3"), QStringLiteral("MES2"),
                           QStringLiteral("MES1"), QStringLiteral("MES"),  QStringLiteral("Total")};
  for (int i = 0; i < campos.size(); ++i)
    d.add(dataField(QStringLiteral("Resumo") + campos[i], campos[i], kMoeda)
              .withFont(QStringLiteral("Arial"), 7)
              .at(kNome + i * kValor, 0.3, kValor - 1, 3.5)
              .alignRight());
  d.add(dataField(QStringLiteral("ResumoBimAnt"), QStringLiteral("BimAnterior"), kMoeda)
            .withFont(QStringLiteral("Arial"), 7)
            .at(kNome + 6 * kValor, 0.3, kValor - 1, 3.5)
            .alignRight());
  return r;
}

// The page header and detail show slots 11 down to 5, and the summary shows slots 4 down to 0.
// Slots 12 and 13 never print in a column; they only enter BimAnterior.
ReportLayout layoutRCL() {
  ReportLayout l;
  l.name = QStringLiteral("relatorio4");
  l.caption = QStringLiteral("RECEITA CORRENTE LÍQUIDA");
  l.dataSource = QStringLiteral("cdsImp");
  l.page.paper = Paper::Letter;
  l.page.orientation = Orientation::Portrait;
  const double w = kNome + 7 * kValor;
  Band& h = l.setPageHeader(46, QStringLiteral("Cabecalho"));
  h.add(emblema(QStringLiteral("Emblema"), 0, 0, 10));
  h.add(texto(QStringLiteral("Estado"), QString(), 12, 0, 108, 9, true));
  h.add(texto(QStringLiteral("ppTribunal"), QStringLiteral("TRIBUNAL DE CONTAS"), 12, 5, 108, 9, true));
  h.add(texto(QStringLiteral("ppModelo"), QStringLiteral("- Modelo 3 -"), w - 40, 0, 40, 8, true).alignRight());
  h.add(systemVariable(QStringLiteral("ppPagina"), SystemVariableKind::PageSet, QStringLiteral("Página "))
            .withFont(QStringLiteral("Arial"), 7)
            .at(w - 40, 5, 40, 4)
            .alignRight());
  h.add(texto(QStringLiteral("ppcli4"), QString(), 0, 11, w, 9, true).alignCenter());
  h.add(texto(QStringLiteral("ppTitulo"), QStringLiteral("RECEITA CORRENTE LÍQUIDA"), 0, 16, w, 9, true).alignCenter());
  h.add(texto(QStringLiteral("ppArtigo"), QStringLiteral("Artigo 2º, Incisos IV e 53, Inciso I  da LC. 101/00"), 0,
              21, w, 7)
            .alignCenter());
  h.add(texto(QStringLiteral("ppAdm"), QStringLiteral("ADMINISTRAÇÃO DIRETA, INDIRETA E FUNDACIONAL"), 0, 25, w, 7,
              true)
            .alignCenter());
  h.add(texto(QStringLiteral("ppmuni4"), QString(), 0, 30, 120, 7, true));
  h.add(texto(QStringLiteral("pperi4"), QString(), 0, 34, 120, 7, true));
  h.add(shape(QStringLiteral("ppFaixa"), ShapeKind::Rectangle, QColor(216, 216, 216)).at(0, 39, w, 6));
  // Clear of the strip's side, as every caption in a strip.
  h.add(texto(QStringLiteral("ppReceitas"), QStringLiteral("Receitas Correntes"), kCaptionClearanceMm, 40.5,
              kNome - 0.5 - kCaptionClearanceMm, 7, true));
  // i = 0 places ppM11 right after the name column, and i = 6 places ppM5 in the last column.
  for (int i = 0; i < 7; ++i)
    h.add(texto(QStringLiteral("ppM%1").arg(11 - i), QString(), kNome + i * kValor, 40.5, kValor - 1, 7, true)
              .alignRight());
  Band& d = l.setDetail(4, QStringLiteral("Detalhe"));
  d.add(dataField(QStringLiteral("dbNOME"), QStringLiteral("NOME")).withFont(QStringLiteral("Arial"), 7).at(0.5, 0.3, kNome - 1, 3.5));
  for (int i = 0; i < 7; ++i)
    d.add(dataField(QStringLiteral("dbMES%1").arg(11 - i), QStringLiteral("MES%1").arg(11 - i), kMoeda)
              .withFont(QStringLiteral("Arial"), 7)
              .at(kNome + i * kValor, 0.3, kValor - 1, 3.5)
              .alignRight());
  Band& s = l.setSummary(80, QStringLiteral("Resumo"));
  // The subreport reads cdsResumo, which prepara builds over the same cdsImp rows.
  s.add(subreport(QStringLiteral("ppSubReport1"), layoutResumo()).at(0, 4, kNome + 7 * kValor, 70));
  return l;
}

}  // namespace

// Built once, on the first call. Each entry gives receita, id, titulo, tipo, filtro and nome in
// that order; for example 00080 is a "VA" row of tipo "TI". prepara never reads FILTRO: its totals
// come from totaliza, which relies on the IDs rising in this order.
const QList<LinhaAnexo3>& linhasAnexo3() {
  static const QList<LinhaAnexo3> linhas{
      {"0100.00.00", "00010", "VA", "", "", "ADMINISTRACAO DIRETA"},
      {"0200.00.00", "00020", "TI", "", "+00030+00040+00050", "ADMINISTRACAO INDIRETA"},
      {"0300.00.00", "00030", "VA", "", "", "  Autarquias"},
      {"0400.00.00", "00040", "VA", "", "", "  Fundações Públicas"},
      {"0500.00.00", "00050", "VA", "", "", "  Empresas Públicas Dependentes"},
      {"0600.00.00", "00060", "TI", "", "+00010+00030+00040+00050", "  SubTotal"},
      {"0700.00.00", "00070", "TI", "", "", "(-) DEDUÇÕES"},
      {"1710.00.00", "00080", "VA", "TI", "", "  Receita Transf Intrag Adm Dir/Ind e Fund"},
      {"1210.29.00", "00090", "VA", "", "", "  Contrib Serv Reg Propr Previdência"},
      {"1210.46.00", "00100", "VA", "", "", "  Compensação Financ entre Reg Previdência"},
      {"1724.00.00", "00110", "VA", "FU", "", "  FUNDEF"},
      {"1900.00.00", "00120", "VA", "RP", "", "  Anulação de Restos a Pagar"},
      {"2000.00.00", "00130", "VA", "OD", "", "  Outras"},
      {"2100.00.00", "00140", "TI", "", "+00080+00090+00100+00110+00120+00130", "  SubTotal"},
      {"3000.00.00", "00300", "TI", "", "00060+00140-", "RECEITA CORRENTE LÍQUIDA"},
  };
  return linhas;
}

QString nomeDoMes(int mes) {
  static const QStringList nomes{QStringLiteral("Janeiro"), QStringLiteral("Fevereiro"), QStringLiteral("Marco"),
                                 QStringLiteral("Abril"),   QStringLiteral("Maio"),      QStringLiteral("Junho"),
                                 QStringLiteral("Julho"),   QStringLiteral("Agosto"),    QStringLiteral("Setembro"),
                                 QStringLiteral("Outubro"), QStringLiteral("Novembro"),  QStringLiteral("Dezembro")};
  // Any other month gives an empty string, which then matches no month column.
  return mes >= 1 && mes <= 12 ? nomes[mes - 1] : QString();
}

QString arquivoAnexo3(const QString& pasta, int ano) {
  return files::findEntry(pasta, QStringLiteral("LC101_Anexo3_%1.xml").arg(ano));
}

namespace {

// An existing work file must hold every field of ours: its rows are found by RECEITA, its
// amounts read by month, and the peer program reads the rest. A file without one is
// refused as it is, never rewritten.
void confereAnexo3(const QString& arquivo, const db::XmlPacket& pacote) {
  // Each of our eighteen fields is looked up without regard to case; the first missing one stops
  // everything before anything is written.
  for (const db::FieldDefinition& f : camposAnexo3())
    if (indice(pacote.fields, f.name) < 0)
      throw Error(QStringLiteral("O arquivo de trabalho \"%1\" não tem o campo %2, de que a Receita Corrente Líquida "
                                 "precisa. O arquivo não foi alterado; corrija-o e gere o relatório de novo.")
                      .arg(QDir::toNativeSeparators(arquivo), f.name));
}

void confereAnexo3(const QString& pasta, int ano) {
  const QString arquivo = arquivoAnexo3(pasta, ano);
  // A missing file passes, so the first run can create it.
  if (QFileInfo::exists(arquivo)) confereAnexo3(arquivo, lePacote(arquivo));
}

}  // namespace

// Every old row is copied field by field into the new column layout, and the fifteen rows are then
// updated or appended, before the whole packet is saved.
void atualizaAnexo3(const QString& pasta, int ano) {
  const QString arquivo = arquivoAnexo3(pasta, ano);
  QList<db::FieldDefinition> campos = camposAnexo3();
  QList<QList<Value>> linhas;
  if (QFileInfo::exists(arquivo)) {
    const db::XmlPacket antigo = lePacote(arquivo);
    confereAnexo3(arquivo, antigo);
    // Fields the file holds beyond ours are kept, after ours.
    for (const db::FieldDefinition& f : antigo.fields)
      if (indice(campos, f.name) < 0) campos << f;
    for (const QList<Value>& r : antigo.rows) {
      QList<Value> linha(campos.size());
      // Every old field name is now present in campos, since ours were checked and the others were
      // appended, so the index never comes back -1. A row shorter than the fields leaves its
      // trailing cells null.
      for (qsizetype i = 0; i < antigo.fields.size() && i < r.size(); ++i) linha[indice(campos, antigo.fields[i].name)] = r[i];
      linhas << linha;
    }
  }
  // Always found, since camposAnexo3 includes RECEITA.
  const qsizetype cReceita = indice(campos, u"RECEITA");
  for (const LinhaAnexo3& l : linhasAnexo3()) {
    QList<Value>* linha = nullptr;
    // Only the first row with a matching RECEITA is updated; later duplicates and the month
    // columns stay untouched.
    for (QList<Value>& r : linhas)
      if (r[cReceita].asString() == l.receita) {
        linha = &r;
        break;
      }
    // Missing rows are added at the end of the file, after any rows it already held.
    if (!linha) {
      linhas << QList<Value>(campos.size());
      linha = &linhas.last();
    }
    (*linha)[cReceita] = Value(l.receita);
    (*linha)[indice(campos, u"NOME")] = textoOuNulo(l.nome);
    (*linha)[indice(campos, u"TIPO")] = textoOuNulo(l.tipo);
    (*linha)[indice(campos, u"TITULO")] = textoOuNulo(l.titulo);
    (*linha)[indice(campos, u"ID")] = textoOuNulo(l.id);
    (*linha)[indice(campos, u"FILTRO")] = textoOuNulo(l.filtro);
  }
  files::saveFile(arquivo, db::writeXmlPacket(campos, linhas));
}

// Values are keyed by RECEITA, and a row's missing month column or null cell leaves that month at
// Decimal's default.
Digitados leDigitados(const QString& arquivo) {
  const db::XmlPacket p = lePacote(arquivo);
  Digitados d;
  const qsizetype cReceita = indice(p.fields, u"RECEITA");
  if (cReceita < 0) throw Error(QStringLiteral("O arquivo \"%1\" não tem a coluna RECEITA.").arg(arquivo));
  std::array<qsizetype, 12> colunas{};
  // A month column the file lacks is stored as -1 and skipped for every row.
  for (int m = 1; m <= 12; ++m) colunas[size_t(m - 1)] = indice(p.fields, nomeDoMes(m).toUpper());
  for (const QList<Value>& r : p.rows) {
    const QString receita = r.value(cReceita).asString();
    if (d.contains(receita)) continue;  // the first row of a key, as a look-up finds it
    std::array<Decimal, 12>& meses = d[receita];
    for (int m = 0; m < 12; ++m)
      if (colunas[size_t(m)] >= 0 && !r.value(colunas[size_t(m)]).isNull())
        meses[size_t(m)] = r.value(colunas[size_t(m)]).asDecimal();
  }
  return d;
}

// Example for bimestre 2: ultimo is 4, so slot 0 is April and slot 3 is January. Slot 4 is last
// year's December (4 + 12 − 4) and slot 13 is last year's March. For bimestre 6, slots 0 to 11
// cover this year and slot 12 is last year's December.
MesDaFaixa mesDaFaixa(int bimestre, int faixa) {
  const int ultimo = 2 * bimestre;
  if (faixa < ultimo) return {false, ultimo - faixa};
  return {true, ultimo + 12 - faixa};
}

// Surrounding blanks in the company's kind are ignored.
bool entidadeDigitada() { return dm->Cadcli->EmpresaTipo().trimmed() == QStringLiteral("2"); }

Tdm_RCL::Tdm_RCL() : TdmRelatorio(QStringLiteral("ImpAnexo3"), Referencia::Bimestre) {
  relatorio.setLayout(layoutRCL());
}

Tdm_RCL::~Tdm_RCL() = default;

// Only the first two characters are parsed: "03 - Março" gives 3, and bimestreDoMes(3) = (3 + 1) /
// 2 = 2.
int Tdm_RCL::bimestre() const {
  bool ok = false;
  const int mes = MesRef.left(2).toInt(&ok);
  if (!ok || mes < 1 || mes > 12)
    throw Error(QStringLiteral("Mês de referência inválido: \"%1\".").arg(MesRef));
  return bimestreDoMes(mes);
}

// The steps run in a fixed order: validate the month and year, check both work files, refresh
// them, read the typed amounts, sum the databases, fill the slots, cap the fund, total the rows,
// then bind the sources.
void Tdm_RCL::prepara(const EmpresaRelatorio& empresa) {
  const int n = bimestre();
  // A blank Exercicio is taken from the company record and kept for the page header.
  if (Exercicio.trimmed().isEmpty()) Exercicio = empresa.exercicio;
  bool ok = false;
  const int ano = Exercicio.trimmed().toInt(&ok);
  if (!ok || ano <= 0) throw Error(QStringLiteral("O exercício do cadastro da entidade não está informado."));
  // FormTag carries the bimester into preencheCabecalho.
  FormTag = n;

  // Both years' work files are created or refreshed before anything is read.
  const QString pasta = CaminhoSistema(QStringLiteral("D"));
  // Both files are checked before either is written.
  confereAnexo3(pasta, ano);
  // A bad last-year file stops the run before even this year's file is rewritten.
  confereAnexo3(pasta, ano - 1);
  atualizaAnexo3(pasta, ano);
  atualizaAnexo3(pasta, ano - 1);
  // Read only after the refresh, so the fifteen rows exist in both files.
  const Digitados digitados = leDigitados(arquivoAnexo3(pasta, ano));
  const Digitados digitadosAnt = leDigitados(arquivoAnexo3(pasta, ano - 1));
  // false when last year's database is neither connected nor found; its months then carry only the
  // typed amounts.
  const bool anterior = conectaAnoAnterior(ano);

  cdsImp = DataPacket();
  cdsImp.fields = {FieldDef{QStringLiteral("RECEITA"), FieldType::String, 10},
                   FieldDef{QStringLiteral("NOME"), FieldType::String, 45},
                   FieldDef{QStringLiteral("TITULO"), FieldType::String, 2},
                   FieldDef{QStringLiteral("ID"), FieldType::String, 5}};
  // The resulting columns are 0 to 3 text, 4 to 17 the month names M..M13, 18 to 31 the amounts
  // MES..MES13, 32 Total and 33 BimAnterior; cMes and cValor below point at 4 and 18.
  for (int k = 0; k < 14; ++k) cdsImp.fields << FieldDef{campoMes(k), FieldType::String, 15};
  for (int k = 0; k < 14; ++k) cdsImp.fields << FieldDef{campoValor(k), FieldType::Decimal, 0, 2};
  cdsImp.fields << FieldDef{QStringLiteral("Total"), FieldType::Decimal, 0, 2}
                << FieldDef{QStringLiteral("BimAnterior"), FieldType::Decimal, 0, 2};
  const qsizetype cMes = 4;
  const qsizetype cValor = 4 + 14;

  // The rows in the work file's order.
  {
    // Every row of the file is taken in file order, not only the fifteen known ones.
    const db::XmlPacket p = lePacote(arquivoAnexo3(pasta, ano));
    const qsizetype cR = indice(p.fields, u"RECEITA"), cN = indice(p.fields, u"NOME"),
                    cT = indice(p.fields, u"TITULO"), cI = indice(p.fields, u"ID");
    for (const QList<Value>& r : p.rows) {
      QList<Value> linha(cdsImp.fields.size());
      linha[0] = r.value(cR);
      linha[1] = r.value(cN);
      linha[2] = r.value(cT);
      linha[3] = r.value(cI);
      // Amounts start at zero, so headings and rows without a measure print zero rather than
      // blank.
      for (int k = 0; k < 14; ++k) linha[cValor + k] = Value(Decimal());
      cdsImp.rows << linha;
    }
  }
  // Returns the first row whose ID matches, or nullptr; rows are found by ID, not by RECEITA.
  auto linhaDe = [this](const QString& id) -> QList<Value>* {
    for (QList<Value>& r : cdsImp.rows)
      if (r[3].asString() == id) return &r;
    return nullptr;
  };

  // Database amounts of a row, plus the amounts typed for it.
  const bool leAnterior = anterior && !Entidade;
  const SomasDoAno doAno = somasDoAno(*Conexao());
  // A year that is not queried contributes zero sums.
  const SomasDoAno doAnoAnterior = leAnterior ? somasDoAno(dm->ConexaoAnt) : SomasDoAno{};
  for (size_t i = 0; i < kNumMedidas; ++i) {
    const Medida& m = kMedidas[i];
    QList<Value>* linha = linhaDe(QString::fromLatin1(m.id));
    if (!linha) continue;
    // For a typed-only entity, this year's database sums are replaced by zeros, so only typed
    // amounts count.
    const PorMes atual = Entidade ? PorMes{} : doAno.medidas[i];
    const PorMes& passado = doAnoAnterior.medidas[i];
    const QString receita = (*linha)[0].asString();
    for (int k = 0; k < 14; ++k) {
      const MesDaFaixa f = mesDaFaixa(n, k);
      // Example for bimestre 1, slot 2: last year's December, passado[12], plus
      // digitadosAnt[receita][11]; typed months are indexed from 0.
      Decimal v = f.anoAnterior ? passado[size_t(f.mes)] : atual[size_t(f.mes)];
      const Digitados& d = f.anoAnterior ? digitadosAnt : digitados;
      const auto t = d.constFind(receita);
      if (t != d.cend()) v += (*t)[size_t(f.mes - 1)];
      (*linha)[cValor + k] = Value(v);
      (*linha)[cMes + k] = Value(nomeDoMes(f.mes));
    }
  }

  // The fund's row counts the fund revenue up to what was deducted for it, in the months it
  // has revenue; last year's months only when its database is read.
  if (QList<Value>* fundo = linhaDe(QStringLiteral("00110"))) {
    // Example: fund revenue of 1000 against deductions summing to −300 gives d = 300, so the slot
    // becomes 300. A month whose fund revenue is not positive keeps the value set above, typed
    // amounts included.
    for (int k = 0; k < 14; ++k) {
      const MesDaFaixa f = mesDaFaixa(n, k);
      // Last year's slots keep their typed amount when the old database was not read.
      if (f.anoAnterior && !leAnterior) continue;
      const SomasDoAno& s = f.anoAnterior ? doAnoAnterior : doAno;
      const Decimal d = Decimal() - s.deducoesFundo[size_t(f.mes)];
      const Decimal fr = s.receitaFundo[size_t(f.mes)];
      if (fr > Decimal()) (*fundo)[cValor + k] = Value(fr > d ? d : fr);
    }
  }

  // Totals: a range of rows walked in table order from its first, or the difference of two.
  auto totaliza = [&](const QString& id, const QString& de, const QString& ate) {
    std::array<Decimal, 14> somas{};
    // 00300 is the subtotal 00060 minus the subtotal 00140, and a missing row counts as zero.
    if (id == QStringLiteral("00300")) {
      const QList<Value>* a = linhaDe(de);
      const QList<Value>* b = linhaDe(ate);
      for (int k = 0; k < 14; ++k)
        somas[size_t(k)] = (a ? (*a)[cValor + k].asDecimal() : Decimal()) - (b ? (*b)[cValor + k].asDecimal() : Decimal());
    } else {
      qsizetype i = 0;
      while (i < cdsImp.rows.size() && cdsImp.rows[i][3].asString() != de) ++i;
      for (; i < cdsImp.rows.size(); ++i) {
        const QString rid = cdsImp.rows[i][3].asString();
        if (rid < de || rid > ate) break;
        for (int k = 0; k < 14; ++k) somas[size_t(k)] += cdsImp.rows[i][cValor + k].asDecimal();
      }
    }
    if (QList<Value>* linha = linhaDe(id))
      for (int k = 0; k < 14; ++k) (*linha)[cValor + k] = Value(somas[size_t(k)]);
  };
  // The order matters: 00060 sums 00010 and the just-filled 00020, and 00300 needs both 00060 and
  // 00140.
  totaliza(QStringLiteral("00020"), QStringLiteral("00030"), QStringLiteral("00050"));
  totaliza(QStringLiteral("00060"), QStringLiteral("00010"), QStringLiteral("00020"));
  totaliza(QStringLiteral("00140"), QStringLiteral("00080"), QStringLiteral("00130"));
  totaliza(QStringLiteral("00300"), QStringLiteral("00060"), QStringLiteral("00140"));

  // The twelve months up to the reference month, and up to the bimester before.
  for (QList<Value>& r : cdsImp.rows) {
    // Total covers slots 0 to 11, the twelve months ending at the reference bimester; anterior12
    // covers slots 2 to 13, the twelve months ending a bimester earlier. Every row gets both,
    // total rows included.
    Decimal total, anterior12;
    for (int k = 0; k <= 11; ++k) total += r[cValor + k].asDecimal();
    for (int k = 2; k <= 13; ++k) anterior12 += r[cValor + k].asDecimal();
    r[cValor + 14] = Value(total);
    r[cValor + 15] = Value(anterior12);
  }

  // Two names over the same rows: cdsImp for the page detail and cdsResumo for the summary
  // subreport, as the two layouts ask.
  linhas_ = std::make_unique<PacketSource>(cdsImp, QStringLiteral("cdsImp"));
  resumo_ = std::make_unique<PacketSource>(cdsImp, QStringLiteral("cdsResumo"));
  relatorio.setDataSource(QStringLiteral("cdsImp"), *linhas_);
  relatorio.setDataSource(QStringLiteral("cdsResumo"), *resumo_);
}

// This depends on prepara having filled cdsImp and FormTag.
void Tdm_RCL::preencheCabecalho(const EmpresaRelatorio& empresa) {
  relatorio.setText(u"Estado", nomeDoEstado(empresa.estado));
  relatorio.setText(u"ppcli4", empresa.nome);
  relatorio.setText(u"ppmuni4", QStringLiteral("MUNICIPIO: ") + empresa.cidade);
  // FormTag 2 prints as "2º BIMESTRE DE " followed by the trimmed year.
  relatorio.setText(u"pperi4", QStringLiteral("%1º BIMESTRE DE %2").arg(FormTag).arg(Exercicio.trimmed()));
  // The month captions are those of the first row.
  const QList<Value> primeira = cdsImp.rows.isEmpty() ? QList<Value>() : cdsImp.rows.first();
  // Slot 3 sets caption "ppM3" from the first row's column 4 + 3. With no rows, every caption is
  // left empty.
  for (int k = 0; k < 14; ++k) relatorio.setText(campoMes(k).prepend(QStringLiteral("pp")), primeira.value(4 + k).asString());
}

}  // namespace murav::reports::lc101
