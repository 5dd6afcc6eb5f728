/*
 * Keeps the hand-made list of procurement processes in a client dataset that is read from and
 * written back to an XML work file, and prints that list as regional table III. ListaDeProcessos
 * opens the file, creating an empty one when it is absent. It lets the grid append one row at a
 * time and keeps track of that row by counting empty rows, so saving or printing drops the row if
 * nobody typed into it. TdmTabela_III takes a copy of the rows through linhas() in prepara and
 * gives that packet to the report, not the live dataset.
 */
#include "reports/regional/procurement_table.h"

#include "platform/files/paths.h"

#include "core/database/location_codes.h"
#include "platform/value/errors.h"
#include "reports/regional/regional_layout.h"

#include <QFileInfo>

namespace murav::reports::regional {

using namespace report;

namespace {

const QString kArquivo = QStringLiteral("MURAVLICITPROCESSO.XML");
const QString kMoeda = QStringLiteral("#,0.00;-#,0.00");

QList<db::FieldDefinition> camposDaLista() {
  using db::FieldDefinition;
  return {FieldDefinition::data(QStringLiteral("PROCESSO"), FieldType::String, 256),
          FieldDefinition::data(QStringLiteral("MODALIDADE"), FieldType::String, 256),
          FieldDefinition::data(QStringLiteral("PARTICIPANTES"), FieldType::String, 256),
          FieldDefinition::data(QStringLiteral("VENCEDORA"), FieldType::String, 256),
          FieldDefinition::data(QStringLiteral("INICIAL"), FieldType::Float),
          FieldDefinition::data(QStringLiteral("ADITIVOS"), FieldType::Float)};
}

ReportLayout layoutTabelaIII() {
  // The long side of a letter page less two margins of 6.35: 279.4 - 12.7 = 266.7. Each of the two
  // amount columns is v = 32 wide.
  const double w = 279.4 - 2 * 6.35;
  const double v = 32;
  // The two text columns split what is left: (266.7 - 30 - 35 - 64) / 2 = 68.85. Column 3 then
  // starts at 65 + 68.85 = 133.85, and the amounts start at 202.7 and 234.7.
  const double texto = (w - 30 - 35 - 2 * v) / 2;
  const QList<Coluna> cols{
      {{QStringLiteral("Nº do"), QStringLiteral("Processo")}, 0, 30, false},
      {{QStringLiteral("Modalidade"), QStringLiteral("da Licitação")}, 30, 35, false},
      {{QStringLiteral("Empresas"), QStringLiteral("Participantes")}, 65, texto, false},
      {{QStringLiteral("Empresa (s)"), QStringLiteral("Vencedora (s)")}, 65 + texto, texto, false},
      {{QStringLiteral("Valor do Contrato"), QStringLiteral("Inicial")}, w - 2 * v, v, true},
      {{QStringLiteral("Valor de Termos"), QStringLiteral("Aditivos")}, w - v, v, true},
  };
  ReportLayout l = layoutDaTabela(QStringLiteral("Tabela III - Processo Licitatório"), Orientation::Landscape,
                                  QStringLiteral("TABELA 3 - PROCESSO LICITATÓRIO"), cols, QStringLiteral("cdsDados"));
  Band& d = detalheDaTabela(l, cols);
  d.add(campoDaTabela(QStringLiteral("PROCESSO"), cols[0], true));
  d.add(campoDaTabela(QStringLiteral("MODALIDADE"), cols[1], true));
  for (int i : {2, 3}) {
    // Participants and winners are memos whose font is set after campoDaTabela's Times, so this
    // smaller sans-serif font replaces it.
    Component c = campoDaTabela(i == 2 ? QStringLiteral("PARTICIPANTES") : QStringLiteral("VENCEDORA"), cols[i], true);
    c.withFont(QStringLiteral("MS Sans Serif"), 8);
    d.add(c);
  }
  d.add(campoDaTabela(QStringLiteral("INICIAL"), cols[4]));
  d.add(campoDaTabela(QStringLiteral("ADITIVOS"), cols[5]));
  return l;
}

}  // namespace

// The program fixes the name, so a file written in another letter case (as a system that
// ignores case may have left it) is the year's list.
QString arquivoDeProcessos() { return files::resolve(CaminhoSistema(QStringLiteral("D")) + kArquivo); }

ListaDeProcessos::ListaDeProcessos() : cdsDados(QStringLiteral("cdsDados")) {
  for (const db::FieldDefinition& f : camposDaLista()) cdsDados.addField(f);
  cdsDados.fieldByName(u"INICIAL").setDisplayFormat(kMoeda);
  cdsDados.fieldByName(u"ADITIVOS").setDisplayFormat(kMoeda);
}

void ListaDeProcessos::abre(const QString& caminho) {
  caminho_ = caminho;
  // Closing first lets abre be called again for another path. A read that throws closes the list
  // again before the error is rethrown with the path in it.
  cdsDados.close();
  if (QFileInfo::exists(caminho)) {
    try {
      cdsDados.loadFromFile(caminho);
    } catch (const Error& e) {
      cdsDados.close();
      throw Error(QStringLiteral("Não foi possível ler a lista de processos licitatórios do arquivo \"%1\": %2")
                      .arg(caminho, e.message()));
    }
  } else {
    // With no file yet, the empty six-field dataset is written at once, so the path exists when
    // salva later writes over it.
    cdsDados.createDataSet();
    cdsDados.saveToFile(caminho);
  }
  // Ordered by PROCESSO as text, so "10" sorts before "9".
  cdsDados.setIndexFieldNames(QStringLiteral("PROCESSO"));
  cdsDados.first();
}

void ListaDeProcessos::postaEdicao() {
  // Only a record in Edit or Insert needs posting. The untouched added row is then dropped in
  // either case.
  if (cdsDados.state() == db::DataSetState::Edit || cdsDados.state() == db::DataSetState::Insert) cdsDados.post();
  descartaLinhaAdicionada();
}

bool ListaDeProcessos::linhaVazia(int posicao) const {
  for (int c = 0; c < cdsDados.fieldCount(); ++c)
    if (!cdsDados.valueAt(posicao, c).isNull()) return false;
  return true;
}

int ListaDeProcessos::linhasVazias() const {
  int n = 0;
  // Each empty row adds 1, because the bool converts to 0 or 1.
  for (int r = 0; r < cdsDados.recordCount(); ++r) n += linhaVazia(r);
  return n;
}

bool ListaDeProcessos::adicionaLinha() {
  // A pending edit is posted first, so the count below sees what was typed into a row added
  // earlier.
  if (cdsDados.state() != db::DataSetState::Browse) cdsDados.post();
  // A pending added row that is still untouched keeps the empty count above its saved value, so no
  // second row is added. Example: the file has 2 empty rows, so the saved value is 2 and the count
  // is 3 after an append; another Down sees 3 > 2 and returns false. Once the user types into that
  // row, the count falls back to 2 and a new row is allowed.
  if (vaziasAntesDaAdicionada_ >= 0 && linhasVazias() > vaziasAntesDaAdicionada_) return false;
  vaziasAntesDaAdicionada_ = linhasVazias();
  // The empty row is posted at once, so it is a stored record that linhasVazias counts.
  cdsDados.append();
  cdsDados.post();
  return true;
}

// The added row is found by count: while there are more empty rows than before it was
// added, one of them is it (rows read from the file may be empty too, and are kept).
void ListaDeProcessos::descartaLinhaAdicionada() {
  if (vaziasAntesDaAdicionada_ < 0) return;
  if (linhasVazias() > vaziasAntesDaAdicionada_) {
    // The first empty row in dataset order is removed. All empty rows are alike, so the list's
    // content is the same whichever of them goes.
    for (int r = 0; r < cdsDados.recordCount(); ++r) {
      if (!linhaVazia(r)) continue;
      // setRecNo counts from 1, while r counts from 0.
      cdsDados.setRecNo(r + 1);
      cdsDados.remove();
      break;
    }
  }
  // The count is reset whether or not a row was removed, so the next adicionaLinha starts afresh.
  vaziasAntesDaAdicionada_ = -1;
}

void ListaDeProcessos::salva() {
  postaEdicao();
  cdsDados.saveToFile(caminho_);
}

DataPacket ListaDeProcessos::linhas() {
  postaEdicao();
  DataPacket p;
  for (const db::FieldDefinition& f : camposDaLista()) p.fields << FieldDef{f.name, f.type, f.size, f.scale};
  // The current record is bookmarked before the walk from first and restored after it, so the
  // grid's cursor stays where it was. An invalid bookmark leaves the cursor where the walk ended.
  const db::Bookmark onde = cdsDados.bookmark();
  for (cdsDados.first(); !cdsDados.eof(); cdsDados.next()) {
    QList<Value> linha;
    for (const FieldDef& f : p.fields) linha << cdsDados.fieldByName(f.name).value();
    p.rows << linha;
  }
  if (onde && cdsDados.bookmarkValid(onde)) cdsDados.gotoBookmark(onde);
  return p;
}

TdmTabela_III::TdmTabela_III(ListaDeProcessos& lista)
    : TdmTabelaRegional(ModeloExato{QStringLiteral("Tabela_II.RTM")}, Referencia::MesNumero), lista_(lista) {
  relatorio.setLayout(layoutTabelaIII());
}

TdmTabela_III::~TdmTabela_III() = default;

void TdmTabela_III::prepara(const EmpresaRelatorio& empresa) {
  referencia(empresa);
  // The packet and its source are kept as members, so they live on after this call while the
  // report reads them. The next prepara replaces both.
  linhas_ = lista_.linhas();
  fonte_ = std::make_unique<PacketSource>(linhas_, QStringLiteral("cdsDados"));
  relatorio.setDataSource(QStringLiteral("cdsDados"), *fonte_);
}

}  // namespace murav::reports::regional
