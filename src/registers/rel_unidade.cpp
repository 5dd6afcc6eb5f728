/*
 * Builds and fills the report of a unit's commitments whose entity's court code differs from the
 * unit's own. prepara first finds the unit's court code with codigoSagresDaUnidade, then reads the
 * rows with linhasRelUnidade. It hands them to the report under the data source name that the
 * layout expects. The layout is built once in the constructor and names a before-print handler
 * that the constructor binds; prepara resets the grey band that this handler toggles.
 */
#include "registers/rel_unidade.h"

#include "core/program/person.h"
#include "platform/db/connection.h"
#include "platform/text/typed_text.h"

#include <QColor>

namespace murav::registers {
namespace {

using namespace report;

// Both branches select the same seven columns of a commitment, its unit, its entity and the
// unit's manager; the unit is bound as text of any length (a unit longer than the column
// matches nothing), the code as a number.
const QString kColunas = QStringLiteral(
    "SELECT DISTINCT D.EMPRESA AS ENTIDADE, P.NEMPG AS EMPENHO, SUBSTRING(P.CODLO_ANT FROM 1 FOR 2) AS PODER, "
    "SUBSTRING(P.CODLO_ANT FROM 2 FOR 5) AS UNI_ORC, CAST(COALESCE(E.CODAUDESP,'0') AS INTEGER) AS SAGRES, "
    "SUBSTRING(T.NOME FROM 1 FOR 60) AS NOME, A.CPF ");
// A commitment's unit is the part of CODLO_ANT from its second character, matched against the
// manager register's UNIDADE. The left joins keep commitments without a manager, whose CPF is then
// null.
const QString kGestor = QStringLiteral(
    "LEFT JOIN VELTO_GESTOR G ON G.UNIDADE = SUBSTRING(P.CODLO_ANT FROM 2 FOR 5) "
    "LEFT JOIN VELTO_AGENTEPOLITICO A ON A.CODIGO = G.CODIGO_AG ");
// Both branches keep only commitments whose CODLO_ANT equals the given unit and whose entity's
// code differs from the given one. A null CODAUDESP makes the comparison unknown, so a commitment
// without an entity court code is left out.
const QString kDaUnidade = QStringLiteral(
    "(COALESCE(P.CODLO_ANT, '') = CAST(:UNIDADE AS VARCHAR(255))) AND (E.CODAUDESP <> :CODIGO)");

// The width shared by the header line and the grey band, both starting at 15.1.
constexpr double kLargura = 240.2;
const QString kFonte = QStringLiteral("Tahoma");

}  // namespace

std::optional<int> codigoSagresDaUnidade(db::Connection& conexao, const QString& unidade) {
  // DISTINCT gives one row per entity code among the fichas of the unit; with several, the first
  // row the database returns decides.
  const DataPacket p = conexao.select(
      QStringLiteral("SELECT DISTINCT       CAST(COALESCE(E.CODAUDESP,'0') AS INTEGER) AS \"SAGRES\"  FROM TABUNIDADE T "
                     "   INNER JOIN DESDIS D               ON D.CODLO   = T.CODLO    INNER JOIN TABEMPRESA E        "
                     "   ON E.EMPRESA = D.EMPRESA WHERE (COALESCE(T.CODLO, '') = CAST(:UNIDADE AS VARCHAR(255)))"),
      {{QStringLiteral("UNIDADE"), unidade}});
  if (p.rows.isEmpty()) return std::nullopt;
  // COALESCE turns a null code into '0' before the cast, which is how an entity without a code
  // yields 0.
  return int(p.rows.first().first().asInteger());
}

DataPacket linhasRelUnidade(db::Connection& conexao, const QString& unidade, int codigo) {
  // The first branch takes commitments that CALCULA_APAGAR lists with a positive VADEM, on fichas
  // whose BALCO begins with 3211. The second takes every commitment whose unit exists in
  // TABUNIDADE and whose ficha has an entity. UNION drops rows that both branches return, and
  // ORDER BY 1,2 sorts by ENTIDADE, then EMPENHO.
  const QString sql =
      kColunas +
      QStringLiteral("FROM CALCULA_APAGAR('01.01.2010') C INNER JOIN DESDIS D ON D.FICHA = C.FICHA "
                     "INNER JOIN DESPES P ON P.PKEMP = C.PKEMP LEFT JOIN TABUNIDADE T ON T.CODLO = P.CODLO_ANT "
                     "LEFT JOIN TABEMPRESA E ON E.EMPRESA = D.EMPRESA ") +
      kGestor + QStringLiteral("WHERE (D.BALCO LIKE '3211%') AND (C.VADEM > 0) AND ") + kDaUnidade +
      QStringLiteral(" UNION ") + kColunas +
      QStringLiteral("FROM DESPES P INNER JOIN TABUNIDADE T ON T.CODLO = P.CODLO_ANT LEFT JOIN DESDIS D ON D.FICHA = "
                     "P.FICHA LEFT JOIN TABEMPRESA E ON E.EMPRESA = D.EMPRESA ") +
      kGestor + QStringLiteral("WHERE (NOT E.EMPRESA IS NULL) AND ") + kDaUnidade + QStringLiteral(" ORDER BY 1,2");
  // For example, unit "X" with court code 12 returns the commitments of "X" whose entity's
  // CODAUDESP is not 12.
  return conexao.select(sql, {{QStringLiteral("UNIDADE"), unidade}, {QStringLiteral("CODIGO"), codigo}});
}

ReportLayout leiauteRelUnidade() {
  ReportLayout l;
  l.name = QStringLiteral("RelUnidade");
  l.caption = QStringLiteral("Empenhos Com Unidade Orçamentária Diferente no Exercício Atual");
  l.dataSource = QStringLiteral("ppDBRel");
  // With no rows the report still prints, blank.
  l.noData = NoData::BlankReport;
  l.page.paper = Paper::Letter;
  l.page.orientation = Orientation::Landscape;
  // The positions are measured from the paper's left edge.
  l.page.marginLeft = 0;
  l.page.marginRight = 0;

  // The header band is 22 high; the column titles sit at 13 and the line under them at 19, both
  // inside it.
  Band& h = l.setPageHeader(22, QStringLiteral("ppHeaderBand1"));
  h.add(label(QStringLiteral("ppTitulo"), l.caption).at(16.7, 3, 200, 6).withFont(kFonte, 12));
  // "Unidade Orc." is wider than the others' boxes: it takes its column's.
  const struct {
    const char* nome;
    const char* texto;
    double esquerda;
    double largura;
    bool centro;
  } titulos[] = {{"ppLabel1", "Entidadae", 18.4, 15, true},  {"ppLabel2", "Empenho", 35.2, 15, true},
                 {"ppLabel3", "Poder", 54.4, 15, true},      {"ppLabel4", "Unidade Orc.", 66.9, 17, true},
                 {"ppLabel5", "SAGRES", 89.0, 15, true},     {"ppLabel6", "Descrição", 105.3, 40, false},
                 {"ppLabel7", "CPF Agente", 209.6, 40, false}};
  // Each title becomes a label 4.5 high, at 13 from the band's top; only Descrição and CPF Agente
  // are left-aligned.
  for (const auto& t : titulos) {
    Component& c = h.add(label(QString::fromLatin1(t.nome), QString::fromUtf8(t.texto))
                             .at(t.esquerda, 13, t.largura, 4.5)
                             .withFont(kFonte, 8));
    if (t.centro) c.alignCenter();
  }
  h.add(horizontalLine(QStringLiteral("ppLine1")).at(15.1, 19, kLargura, 0));
  // The page variable sits at the title's height, aligned right, ending at 238.2.
  h.add(systemVariable(QStringLiteral("ppSystemVariable1"), SystemVariableKind::PageSet)
            .at(218.2, 3, 20, 4.5)
            .withFont(kFonte, 8)
            .alignRight());

  // The detail band is 4.2 high, the same as the grey rectangle, so the band fills each line
  // exactly.
  Band& d = l.setDetail(4.2, QStringLiteral("ppDetailBand1"));
  d.beforePrint = QStringLiteral("ppDetailBand1BeforePrint");
  d.add(shape(QStringLiteral("ppShape1"), ShapeKind::Rectangle, QColor(219, 219, 219)).at(15.1, 0, kLargura, 4.2))
      .penWidth = 0;
  const struct {
    const char* nome;
    const char* campo;
    double esquerda;
    double largura;
    bool centro;
  } campos[] = {{"ppDBText1", "ENTIDADE", 16.7, 15, true}, {"ppDBText2", "EMPENHO", 33.1, 18, true},
                {"ppDBText3", "PODER", 50.0, 15, true},    {"ppDBText4", "UNI_ORC", 66.9, 17, true},
                {"ppDBText5", "SAGRES", 85.5, 18, true},   {"ppDBText6", "NOME", 105.3, 102.7, false},
                {"ppDBText7", "CPF", 209.6, 40, false}};
  // Each field is 3.8 high at 0.2 from the line's top, inside the 4.2 band; NOME's box is 102.7
  // wide, ending at 208, just short of the CPF column at 209.6.
  for (const auto& c : campos) {
    Component& x = d.add(dataField(QString::fromLatin1(c.nome), QString::fromLatin1(c.campo))
                             .at(c.esquerda, 0.2, c.largura, 3.8)
                             .withFont(kFonte, 8));
    if (c.centro) x.alignCenter();
  }
  // An empty footer band, 5 high, that only reserves room at the foot of each page.
  l.setPageFooter(5, QStringLiteral("ppFooterBand1"));
  return l;
}

RelUnidade::RelUnidade() : relatorio_(leiauteRelUnidade()) {
  // The grey band shows behind every other line: its visibility flips before each line.
  relatorio_.setHandler(QStringLiteral("ppDetailBand1BeforePrint"), [this] {
    // The handler is found through the name that the detail band gives in beforePrint; if no
    // ppShape1 exists, the toggle does nothing.
    if (report::Component* c = relatorio_.findComponent(u"ppShape1")) c->visible = !c->visible;
  });
}

bool RelUnidade::prepara(db::Connection& conexao, const QString& unidade) {
  // An empty unit is refused before any query runs.
  if (unidade.isEmpty()) {
    person().show(QStringLiteral("MURAV"), QStringLiteral("Informe o Código da Unidade Orçamentária Conforme SAGRES!"),
                  MessageIcon::None);
    return false;
  }
  const std::optional<int> codigo = codigoSagresDaUnidade(conexao, unidade);
  if (!codigo) {
    person().show(QStringLiteral("MURAV"),
                  QStringLiteral("Nenhuma Entidade Localizada para o Código ( ") + text::withVisibleControls(unidade) +
                      QStringLiteral(" )"),
                  MessageIcon::None);
    return false;
  }
  // A code of 0, from an entity without a court code, still goes on; the rows are then those whose
  // entity's code is not 0.
  linhas_ = linhasRelUnidade(conexao, unidade, *codigo);
  fonte_ = std::make_unique<report::PacketSource>(linhas_);
  relatorio_.setDataSource(QStringLiteral("ppDBRel"), *fonte_);
  // Each printing starts with the grey band hidden, so the first line is plain.
  if (report::Component* c = relatorio_.findComponent(u"ppShape1")) c->visible = true;
  return true;
}

}  // namespace murav::registers
