/*
 * Writes the LICON workbooks for bids and contracts and then records in the database which of them
 * were sent. TEM_ERRO is the pre-check: it builds FILTRO_EMPRESA from an entity or a group, checks
 * the end date, the templates and the office suite, and opens the templates into modelos_;
 * GERA_LICON must come after it, because it reuses that filter and those templates. The run calls
 * five writers in a fixed order, and each one describes its work as a Moldura that geraPlanilhas
 * turns into workbooks queued on modelos_, each paired with a mark in marcas_. When
 * modelos_->finish has produced the files, the marks run in the same order and MarcaEnviados
 * updates every recorded bid and contract in one transaction.
 */
#include "exports/licon/dm_licon.h"

#include "core/database/entity_code.h"
#include "core/database/location_codes.h"
#include "core/database/main_data_module.h"
#include "core/program/person.h"
#include "core/program/program.h"
#include "platform/db/connection.h"
#include "exports/licon/licon_reads.h"
#include "exports/licon/licon_statements.h"
#include "exports/licon/licon_workbooks.h"
#include "platform/db/query.h"
#include "platform/db/transaction_guard.h"
#include "platform/files/paths.h"
#include "platform/value/errors.h"
#include "platform/workbook/office_conversion.h"
#include "platform/workbook/template_workbook.h"

#include <QFileInfo>
#include <QScopeGuard>

#include <memory>
#include <variant>

namespace murav {

using licon::BidKind;
using licon::BidList;
using licon::ContractList;
using licon::HeaderCell;
using licon::ListMap;
using licon::Row;

namespace {

// A value into a cell as the person saw it in the spreadsheet: numbers as numbers, dates
// as dates, everything else as text, and null as an empty text.
void writeCell(workbook::TemplateWorkbook& book, const QString& sheet, const QString& address, const Value& value) {
  // The Value's storage is visited, so each alternative it can hold picks its cell kind at compile
  // time.
  std::visit(
      [&](const auto& v) {
        using T = std::decay_t<decltype(v)>;
        // Integers become Decimal with scale 0, so the cell holds a number instead of text; a
        // QDateTime keeps only its date.
        if constexpr (std::is_same_v<T, qint64>) book.setNumber(sheet, address, Decimal(v, 0));
        else if constexpr (std::is_same_v<T, Decimal>) book.setNumber(sheet, address, v);
        else if constexpr (std::is_same_v<T, double>) book.setNumber(sheet, address, v);
        else if constexpr (std::is_same_v<T, QDate>) book.setDate(sheet, address, v);
        else if constexpr (std::is_same_v<T, QDateTime>) book.setDate(sheet, address, v.date());
        else if constexpr (std::is_same_v<T, std::monostate>) book.setText(sheet, address, QString());
        else book.setText(sheet, address, value.asString());
      },
      value.storage());
}

void fillHeader(workbook::TemplateWorkbook& book, const Row& row, const QList<HeaderCell>& cells) {
  // A header cell with no field writes its fixed text; otherwise the row's value under that field.
  for (const HeaderCell& cell : cells)
    writeCell(book, cell.sheet, cell.address, cell.field.isEmpty() ? Value(cell.text) : row[cell.field]);
}

// A list longer than the rows the template has formatted goes on in the style of the last
// formatted row of each column (borders, number formats).
void fillList(workbook::TemplateWorkbook& book, const QList<Row>& rows, const ListMap& map) {
  // One sheet row per record, starting at firstRow: with firstRow 6 and three records the rows are
  // 6, 7 and 8.
  int line = map.firstRow;
  workbook::ListStyles styles;
  for (const Row& row : rows) {
    for (const auto& column : map.columns) {
      // The style is carried before the value is written, so rows past the template's formatted
      // area still get its borders and number formats.
      styles.carry(book, map.sheet, column.column, line);
      writeCell(book, map.sheet, column.column + QString::number(line), row[column.field]);
    }
    ++line;
  }
}

QList<licon::ListColumn> columns(std::initializer_list<std::pair<const char*, const char*>> pairs) {
  QList<licon::ListColumn> result;
  // Column letters and field names are Latin-1 literals; a field may fill more than one column, as
  // QTD_ITENS does in the bid lots list.
  for (const auto& [column, field] : pairs) result.append({QString::fromLatin1(column), QString::fromLatin1(field)});
  return result;
}

// The identification cells shared by bids by lots and by items; only B10 takes fixed text, the
// kind passed in, while the others come from the header row.
QList<HeaderCell> bidIdentification(const QString& tipo) {
  const QString sheet = QStringLiteral("Identificação");
  return {{sheet, QStringLiteral("B4"), QStringLiteral("NR_PROCESSO"), {}},
          {sheet, QStringLiteral("B5"), QStringLiteral("ANO_PROCESSO"), {}},
          {sheet, QStringLiteral("B6"), QStringLiteral("NR_LICITACAO"), {}},
          {sheet, QStringLiteral("B7"), QStringLiteral("MODALIDADE"), {}},
          {sheet, QStringLiteral("B8"), QStringLiteral("ANO_LICITACAO"), {}},
          {sheet, QStringLiteral("B9"), QStringLiteral("NATUREZA"), {}},
          {sheet, QStringLiteral("B10"), {}, tipo},
          {QStringLiteral("Dados Básicos"), QStringLiteral("B8"), QStringLiteral("OBJETO"), {}}};
}

// Everything that differs between bid kinds: template, file-name prefix, header cells, and each
// list's source paired with where it goes.
struct BidWriter {
  QString templateName;
  QString prefix;
  QList<HeaderCell> header;
  QList<std::pair<BidList, ListMap>> lists;
};

// Engineering has its own header layout, and its lots list goes on the same sheet as its header,
// starting at row 12.
BidWriter bidWriter(BidKind kind) {
  switch (kind) {
    case BidKind::Lots:
      return {licon::kLotesBidTemplate,
              QStringLiteral("Licitacao_por_lotes_Modalidade_"),
              bidIdentification(QStringLiteral("Por Lotes")),
              {{BidList::Lots, {QStringLiteral("Lotes"), 6,
                                columns({{"A", "NR_LOTE"}, {"B", "DS_LOTE"}, {"C", "QTD_ITENS"}, {"D", "UNIDADE_MEDIDA"},
                                         {"E", "VL_UNITARIO_ESTIMADO"}, {"F", "NR_DOCUMENTO"}, {"G", "QTD_ITENS"},
                                         {"H", "VL_UNITARIO"}})}},
               {BidList::LotItems, {QStringLiteral("Itens dos Lotes"), 5,
                                    columns({{"A", "NR_LOTE"}, {"B", "NR_ITEM"}, {"C", "DS_ITEM"}, {"H", "PC_BDI_ESTIMADO"},
                                             {"I", "QTD_ITENS"}, {"J", "UNIDADE_MEDIDA"}, {"K", "VL_UNITARIO_ESTIMADO"},
                                             {"M", "PC_BDI_HOMOLOGADO"}, {"N", "VL_UNITARIO"}})}}}};
    case BidKind::Items:
      return {licon::kItensBidTemplate,
              QStringLiteral("Licitacao_por_itens_Modalidade_"),
              bidIdentification(QStringLiteral("Por Itens")),
              {{BidList::Items, {QStringLiteral("Itens"), 6,
                                 columns({{"A", "NR_ITEM"}, {"B", "DS_ITEM"}, {"G", "PC_BDI_ESTIMADO"}, {"H", "QTD_ITENS"},
                                          {"I", "UNIDADE_MEDIDA"}, {"J", "VL_UNITARIO_ESTIMADO"}, {"L", "NR_DOCUMENTO"},
                                          {"M", "PC_BDI_HOMOLOGADO"}, {"N", "QTD_ITENS"}, {"O", "VL_UNITARIO"}})}}}};
    case BidKind::Engineering: {
      const QString sheet = QStringLiteral("Dados da Licitação");
      return {licon::kEngenhariaBidTemplate,
              QStringLiteral("Licitacao_engenharia_Modalidade_"),
              {{sheet, QStringLiteral("B4"), QStringLiteral("NR_PROCESSO"), {}},
               {sheet, QStringLiteral("C4"), QStringLiteral("ANO_PROCESSO"), {}},
               {sheet, QStringLiteral("B5"), QStringLiteral("MODALIDADE"), {}},
               {sheet, QStringLiteral("C5"), QStringLiteral("DATAE"), {}},
               {sheet, QStringLiteral("B6"), QStringLiteral("NR_LICITACAO"), {}},
               {sheet, QStringLiteral("C6"), QStringLiteral("ANO_LICITACAO"), {}},
               {sheet, QStringLiteral("B7"), QStringLiteral("OBJETO"), {}}},
              {{BidList::EngineeringLots, {sheet, 12,
                                           columns({{"A", "NR_LOTE"}, {"B", "DS_LOTE"}, {"C", "VL_UNITARIO_ESTIMADO"},
                                                    {"E", "NR_DOCUMENTO"}, {"F", "VL_UNITARIO"}})}},
               {BidList::Budget, {QStringLiteral("Orçamento"), 5,
                                  columns({{"A", "NR_LOTE"}, {"D", "NR_ITEM"}, {"H", "DS_ITEM"}, {"I", "UNIDADE_MEDIDA"},
                                           {"J", "QTD_ITENS"}, {"K", "VL_UNITARIO_ESTIMADO"}, {"M", "PC_BDI_ESTIMADO"},
                                           {"O", "VL_UNITARIO"}, {"P", "PC_BDI_HOMOLOGADO"}})}}}};
    }
  }
  // An empty writer, for a kind this switch does not cover.
  return {};
}

void informa(const QString& texto) { person().show(QStringLiteral("Atenção"), texto, MessageIcon::Information); }

// Trimmed text in a fixed dd/MM/yyyy format; anything else gives an invalid date.
QDate dataFinal(const QString& vdtFim) { return QDate::fromString(vdtFim.trimmed(), QStringLiteral("dd/MM/yyyy")); }

// An end date that is no date, in the words of the pre-check's report.
QStringList dataFinalInvalida(const QString& vdtFim) {
  // Two lines, error and solution, as every entry of the pre-check's list has.
  return {QStringLiteral("ERRO: Data final [ %1 ] inválida.").arg(vdtFim.trimmed()),
          QStringLiteral("SOLUÇÃO: Informe a data final no formato dd/mm/aaaa.")};
}

}  // namespace

TdmLicon::TdmLicon() : cdsLic(QStringLiteral("cdsLic")), cdsContratos(QStringLiteral("cdsContratos")) {}
TdmLicon::~TdmLicon() = default;

namespace {
std::optional<int> codigoNumerico(const QString& codigo) {
  // A code counts only when leCodigo reads it as valid; its number, not the typed text, is what
  // reaches SQL.
  const CodigoLido lido = leCodigo(codigo);
  return lido.valido() ? std::optional<int>(lido.numero) : std::nullopt;
}
}  // namespace

QString TdmLicon::condicaoEmpresa(bool porGrupo, const QString& codigo) {
  const auto numero = codigoNumerico(codigo);
  if (!numero) return {};
  // With entity number 12 this gives " AND TABEMPRESA.EMPRESA = '12' ".
  if (!porGrupo) return QStringLiteral(" AND TABEMPRESA.EMPRESA = '%1' ").arg(*numero);
  // A group's members come from FiltroGrupoEmpresa with the table prefix; an empty result yields
  // no condition, which TEM_ERRO reports.
  const QString membros = FiltroGrupoEmpresa(QStringLiteral("TABEMPRESA."), codigo.trimmed());
  return membros.isEmpty() ? QString() : QStringLiteral(" AND ") + membros;
}

bool TdmLicon::TEM_ERRO(const QString& vdtFim, const QString& vEmpresa, const QString& vGrupo, int vcbGeraLiConPor) {
  // Each pre-check starts a fresh error list; every entry ends with an empty line that separates
  // it from the next.
  mErroLista.clear();
  program::clearStopRequest();  // a cancel of an earlier run must not stop this one's templates
  bool erro = false;
  const auto registra = [&](const QStringList& linhas) {
    mErroLista << linhas;
    erro = true;
  };
  const QString empresa = vEmpresa.trimmed();
  const QString grupo = vGrupo.trimmed();
  // Mode 1 filters by group; any other value filters by a single entity.
  if (vcbGeraLiConPor != 1) {
    if (empresa.isEmpty()) {
      // With no entity the filter matches the empty code, and the error already stops the run.
      FILTRO_EMPRESA = QStringLiteral(" AND TABEMPRESA.EMPRESA = '' ");
      registra({QStringLiteral("Entidade Contábil não Informada."), QString()});
    } else if (const EntidadeDigitada e = procuraEntidade(dm->Conexao, empresa); !e.existe) {
      // The code reaches SQL only as the number of an entity that exists.
      registra({e.recusa, QString()});
    } else {
      FILTRO_EMPRESA = condicaoEmpresa(false, empresa);
    }
  } else if (grupo.isEmpty()) {
    registra({QStringLiteral("Grupo de Entidade Contábil não Informado."), QString()});
  } else {
    const CodigoLido lido = leCodigo(grupo);
    // The group condition is built only for a readable code, so an unreadable one gets the code's
    // own refusal instead of "no company".
    const QString condicao = lido.valido() ? condicaoEmpresa(true, grupo) : QString();
    if (!lido.valido()) {
      registra({recusaCodigo(kDoGrupo, grupo, lido.leitura), QString()});
    } else if (condicao.isEmpty()) {
      // Going on would run with another entity's condition, or with none at all.
      registra({QStringLiteral("Nenhuma Empresa foi Encontrada Nesse Grupo(\"Consolidado\")!"), QString()});
    } else {
      FILTRO_EMPRESA = condicao;
    }
  }
  // The date check runs whatever the entity result, so one pass reports every problem at once.
  if (!dataFinal(vdtFim).isValid()) registra(dataFinalInvalida(vdtFim) << QString());

  const QString pasta = CaminhoSistema(QStringLiteral("TD"));
  // Templates from an earlier pre-check are dropped, so a failed check never leaves stale ones for
  // GERA_LICON.
  modelos_.reset();
  bool encontrados = true;
  for (const QString& nome : licon::templateNames()) {
    const QString caminho = files::findEntry(pasta, nome);
    // Every missing template is reported, not just the first.
    if (!QFileInfo(caminho).isFile()) {
      encontrados = false;
      registra({QStringLiteral("ERRO: Planilha Ecel [ %1 ] não encontrada no diretório: %2.").arg(nome, pasta),
                QStringLiteral("SOLUÇÃO: Atualize os Arquivos Auxiliares(AUXTD)."), QString()});
    }
  }
  // The workbooks are written in the binary format their names give, so the suite is
  // needed whatever the templates' format.
  if (workbook::officeProgram().isEmpty()) {
    registra({QStringLiteral("ERRO: O LibreOffice, que grava as planilhas no formato binário \".xls\", não está instalado."),
              QStringLiteral("SOLUÇÃO: Instale o pacote %1.").arg(workbook::officePackageName()), QString()});
  } else if (encontrados && !erro) {
    // The templates are opened only when all exist and nothing else failed, since opening them
    // involves a conversion by the suite.
    try {
      abreModelos();
    } catch (const Error& e) {
      // A failure leaves no templates behind; GERA_LICON would then try to open them again itself.
      modelos_.reset();
      // Stopped while the templates were converted: no fault of theirs to report.
      if (!program::stopRequested())
        registra({QStringLiteral("ERRO: %1").arg(e.message()),
                  QStringLiteral("SOLUÇÃO: Atualize os Arquivos Auxiliares(AUXTD)."), QString()});
    }
  }
  // A stop while the templates were converted, or after they were (the run would not see it:
  // it clears the request as it begins), ends the pre-check as a cancel.
  if (!erro && program::stopRequested()) {
    modelos_.reset();
    if (!program::interrupted()) informa(program::kOperacaoCancelada);
    return true;
  }
  return erro;
}

void TdmLicon::abreModelos() {
  // The run polls cancelado, which pumps events, so a cancel click is seen during long
  // conversions.
  auto modelos = std::make_unique<workbook::WorkbookRun>([this] { return cancelado(); });
  QStringList caminhos;
  for (const QString& nome : licon::templateNames())
    caminhos << files::findEntry(CaminhoSistema(QStringLiteral("TD")), nome);
  // All templates are opened at once; the sheet check below then reads them from the run.
  modelos->openTemplates(caminhos);
  // A file the suite could read may still not be the court's workbook.
  for (const QString& nome : licon::templateNames()) {
    const QString caminho = files::findEntry(CaminhoSistema(QStringLiteral("TD")), nome);
    const workbook::TemplateWorkbook modelo = modelos->fromTemplate(caminho);
    for (const QString& aba : licon::templateSheets(nome))
      if (!modelo.hasSheet(aba))
        throw Error(QStringLiteral("A planilha modelo \"%1\" não tem a aba \"%2\".").arg(caminho, aba));
  }
  // modelos_ is set only after every template has every sheet, so a throw leaves it untouched.
  modelos_ = std::move(modelos);
}

bool TdmLicon::GERA_LICON(const QString& vdtFim, const QString&, const QString&, const QString& vDir) {
  // Every piece of run state is reset, so files, names and keys from an earlier run never mix with
  // this one.
  ComErro = false;
  program::clearStopRequest();
  arquivos_.clear();
  nomesDaExecucao_.clear();
  licitacoes_.clear();
  contratos_.clear();
  feitos_ = 0;
  // The end date with dots for slashes.
  sDtFim = QString(vdtFim).replace(u'/', u'.');
  dtFim_ = dataFinal(vdtFim);
  // The screen runs with the date its pre-check passed; any other caller is told the same.
  if (!dtFim_.isValid()) throw Error(dataFinalInvalida(vdtFim).join(u'\n'));
  CaminhoPlanilha = vDir;
  marcas_.clear();
  // The templates the pre-check opened and the bids read serve this run only.
  licitacoesLidas_.reset();
  // The guard releases the templates and the cached bids on every exit, including a throw, so the
  // next run must pass the pre-check again or reopen them.
  const auto usados = qScopeGuard([this] {
    modelos_.reset();
    licitacoesLidas_.reset();
  });
  // Called without the pre-check, the run opens the templates itself.
  if (!modelos_) abreModelos();
  // Bids by lots, by items and engineering, then contracts by lots and by items; this is also the
  // order their files are queued and marked.
  const std::initializer_list<void (TdmLicon::*)()> passos = {
      &TdmLicon::GeraLicitacaoPorLotes, &TdmLicon::GeraLicitacaoPorItens, &TdmLicon::GeraLicitacaoEngenharia,
      &TdmLicon::GeraContratoPorLotes, &TdmLicon::GeraContratoPorItens};
  for (auto passo : passos) {
    (this->*passo)();
    // The stop is checked after each writer; returning here skips finish and MarcaEnviados, so
    // nothing is marked as sent.
    if (program::stopRequested()) {
      // When the program is ending nobody is there to read it.
      if (!program::interrupted())
        informa(program::kOperacaoCancelada + QStringLiteral(" Nenhuma licitação ou contrato foi marcado como enviado."));
      return false;
    }
  }
  qsizetype colocada = 0;
  // finish converts the queued workbooks; its first callback reports each file produced, its
  // second reports progress to aoConverter.
  const bool convertidas = modelos_->finish(
      [&](const QString& arquivo) {
        arquivos_ << arquivo;
        // The n-th file reported runs the n-th mark, which geraPlanilhas appended as it queued the
        // n-th workbook; a mark only records a key in memory.
        marcas_[colocada++]();
      },
      [this](qsizetype feitas, qsizetype total) {
        if (aoConverter) aoConverter(int(feitas), int(total));
      });
  // A conversion cut short marks nothing, since the database is touched only in MarcaEnviados.
  if (!convertidas) {
    if (!program::interrupted())
      informa(program::kOperacaoCancelada + QStringLiteral(" Nenhuma licitação ou contrato foi marcado como enviado."));
    return false;
  }
  // Only after every file exists are the recorded bids and contracts updated.
  MarcaEnviados();
  informa(QStringLiteral("Arquivos Gerados Com Sucesso."));
  return true;
}

// Pumps events so the screen stays live and a cancel click is delivered, then reports whether a
// stop was requested.
bool TdmLicon::cancelado() {
  person().processEvents();
  return program::stopRequested();
}

QString TdmLicon::caminhoDaPlanilha(const QString& nome, const QString& codigo) {
  QString seguro = licon::fileNameSafe(nome);
  // Names are compared without case; a repeat gets "_" and the code before its extension, so a
  // second "X.xls" for code 17 becomes "X_17.xls".
  if (nomesDaExecucao_.contains(seguro.toLower())) {
    const qsizetype ponto = seguro.lastIndexOf(u'.');
    seguro = seguro.left(ponto) + u'_' + licon::fileNameSafe(codigo) + seguro.mid(ponto);
  }
  // The name actually used is recorded, lower-cased, for later comparisons in this run.
  nomesDaExecucao_.insert(seguro.toLower());
  return files::joinPath(CaminhoPlanilha, seguro);
}

void TdmLicon::GeraLicitacaoPorLotes() { geraLicitacao(BidKind::Lots); }
void TdmLicon::GeraLicitacaoPorItens() { geraLicitacao(BidKind::Items); }
void TdmLicon::GeraLicitacaoEngenharia() { geraLicitacao(BidKind::Engineering); }
void TdmLicon::GeraContratoPorLotes() { geraContrato(true); }
void TdmLicon::GeraContratoPorItens() { geraContrato(false); }

// The frame every writer shares: per record of its header, in order, the lines of each
// list, then the template filled into the record's workbook.
struct TdmLicon::Moldura {
  // The template's file name, looked up in the "TD" folder.
  QString modelo;
  std::function<QList<Row>()> cabecalho;  // the records, in order
  // Header cells filled from each record, after completa has added its columns.
  QList<HeaderCell> celulas;
  // Each list's lines by record key (NLICITACAO or CODIGO as text), and its cells.
  QList<std::pair<std::function<QHash<QString, QList<Row>>()>, ListMap>> listas;
  // The record's key, of a header row.
  std::function<Value(const Row&)> valorChave;
  std::function<void(Row&)> completa;  // the columns the statement leaves to the program
  // The workbook's file name for a record, before caminhoDaPlanilha makes it unique.
  std::function<QString(const Row&)> nome;
  // Runs with the record's key once its file exists; it records the key for MarcaEnviados.
  std::function<void(const Value&)> gerada;
};

void TdmLicon::geraPlanilhas(const Moldura& m) {
  try {
    const QString modelo = files::findEntry(CaminhoSistema(QStringLiteral("TD")), m.modelo);
    // No records means no workbook for this writer, and its lists are not read.
    const QList<Row> registros = m.cabecalho();
    if (registros.isEmpty()) return;
    // Each list is read once for all the records, and each record takes its own lines.
    std::vector<QHash<QString, QList<Row>>> listas;
    for (const auto& [linhas, mapa] : m.listas) {
      // Each list is read once for the whole writer and grouped by record key; a stop between
      // reads ends the writer before any workbook is queued.
      listas.push_back(linhas());
      if (cancelado()) return;
    }
    for (int i = 0; i < registros.size(); ++i) {
      Row registro = registros.at(i);
      m.completa(registro);
      // The key finds the record's lines in each list, names duplicate files, and is what the mark
      // later records.
      const Value chave = m.valorChave(registro);
      CaminhoPlanilhaArq = caminhoDaPlanilha(m.nome(registro), chave.asString().trimmed());
      // aoGerar receives the path, the workbooks queued in the whole run, this record's index and
      // the writer's record count.
      if (aoGerar) aoGerar(CaminhoPlanilhaArq, feitos_, i, int(registros.size()));
      if (cancelado()) return;
      workbook::TemplateWorkbook book = modelos_->fromTemplate(modelo);
      fillHeader(book, registro, m.celulas);
      // A record with no lines in a list gets an empty list, since value() on a missing key
      // returns an empty one.
      for (int i = 0; i < m.listas.size(); ++i) fillList(book, listas[i].value(chave.asString()), m.listas[i].second);
      modelos_->add(book, CaminhoPlanilhaArq);
      // The mark is appended in the same step as add, which keeps marcas_ and the queued workbooks
      // in the same order.
      marcas_.append([gerada = m.gerada, chave] { gerada(chave); });
      ++feitos_;
    }
  } catch (const DatabaseError& e) {
    // A statement cancelled because the program is ending: the run stops there, with the
    // workbook it was reading for never written.
    if (db::isCancellation(e)) {
      // Raising the stop turns the cancelled statement into an ordinary stop, which GERA_LICON
      // reports after this writer.
      program::requestStop();
      return;
    }
    // Any other database error reaches the caller.
    throw;
  }
}

namespace {
// Adds a column to a row by appending to both its names and its values, which stay aligned.
void acrescenta(Row& row, const QString& name, const Value& value) {
  row.names << name;
  row.values << value;
}
}  // namespace

const licon::BidReads& TdmLicon::licitacoesDaExecucao() {
  // The bids are read once per run and shared by the three bid writers; GERA_LICON discards them
  // at its start and end.
  if (!licitacoesLidas_) {
    auto lidas = std::make_unique<licon::BidReads>();
    lidas->read(dm->Conexao, dtFim_, FILTRO_EMPRESA);
    licitacoesLidas_ = std::move(lidas);
  }
  return *licitacoesLidas_;
}

void TdmLicon::geraLicitacao(BidKind kind) {
  const BidWriter writer = bidWriter(kind);
  Moldura m;
  m.modelo = writer.templateName;
  // Each kind takes its own headers from the shared read.
  m.cabecalho = [this, kind] { return licitacoesDaExecucao().headers(kind); };
  m.celulas = writer.header;
  for (const auto& [list, map] : writer.lists)
    m.listas.append({[this, list = list] { return licitacoesDaExecucao().lines(list); }, map});
  // A bid's key is its NLICITACAO as an integer, which is also what MarcaEnviados binds.
  m.valorChave = [](const Row& r) { return Value(r[QStringLiteral("NLICITACAO")].asInteger()); };
  m.completa = [kind](Row& r) {
    // NATUREZA is not in the statement; it comes from the bid kind and ESPECIETCE.
    acrescenta(r, QStringLiteral("NATUREZA"), licon::natureOfBid(kind, r[QStringLiteral("ESPECIETCE")].asString()));
  };
  // Captures writer by reference, which holds because geraPlanilhas runs before this function
  // returns.
  m.nome = [&writer](const Row& r) {
    return writer.prefix + r[QStringLiteral("MODALIDADE")].asString() + QStringLiteral("_Proc_") +
           r[QStringLiteral("NR_PROCESSO")].asString() + QStringLiteral("_AnoNro_") + r[QStringLiteral("ANO_LICITACAO")].asString() +
           u'_' + r[QStringLiteral("NR_LICITACAO")].asString() + QStringLiteral(".xls");
  };
  // The bid's number goes into licitacoes_ for MarcaEnviados.
  m.gerada = [this](const Value& chave) { licitacoes_.insert(chave.asInteger()); };
  geraPlanilhas(m);
}

void TdmLicon::geraContrato(bool porLotes) {
  const QString identificacao = QStringLiteral("Identificação");
  // Builds, for each contract list, a reader that runs only when geraPlanilhas asks for its lines.
  const auto porContrato = [this](ContractList lista) {
    return [this, lista] { return licon::contractLines(dm->Conexao, lista, FILTRO_EMPRESA, dtFim_); };
  };
  Moldura m;
  m.modelo = porLotes ? licon::kLotesContractTemplate : licon::kItensContractTemplate;
  // Contract headers are read fresh for each of the two contract writers, filtered by the entity
  // and the end date.
  m.cabecalho = [this] {
    return licon::readRows(dm->Conexao, licon::contractHeaderSql(FILTRO_EMPRESA), dtFim_, QStringLiteral("qrCabecalho"));
  };
  // B7 takes fixed text for the contract kind; the other cells come from the header row.
  m.celulas = {{identificacao, QStringLiteral("B4"), QStringLiteral("NR_LICITACAO"), {}},
               {identificacao, QStringLiteral("B5"), QStringLiteral("ANO_LICITACAO"), {}},
               {identificacao, QStringLiteral("B6"), QStringLiteral("NATUREZA"), {}},
               {identificacao, QStringLiteral("B7"), {}, porLotes ? QStringLiteral("Por Lotes") : QStringLiteral("Por Itens")}};
  if (porLotes) {
    m.listas = {{porContrato(ContractList::Lots),
                 {QStringLiteral("Lotes"), 5,
                  columns({{"A", "NR_LOTE"}, {"B", "NOME_LOTE"}, {"E", "QTD_LOTE"}, {"F", "UNIMEDIDA_LOTE"}, {"G", "VL_LOTE"}})}},
                {porContrato(ContractList::LotItems),
                 {QStringLiteral("Itens dos Lotes"), 5,
                  columns({{"A", "NR_LOTE"}, {"B", "NR_ITEM"}, {"C", "NOME_ITEM"}, {"F", "QTD_ITEM"}, {"G", "UNIMEDIDA_ITEM"},
                           {"H", "VL_ITEM"}})}}};
  } else {
    // CODIGO goes to column M; column order in this map does not matter, since each entry names
    // its own column.
    m.listas = {{porContrato(ContractList::Items),
                 {QStringLiteral("Itens"), 5,
                  columns({{"M", "CODIGO"}, {"A", "NR_ITEM"}, {"B", "NOME_ITEM"}, {"F", "QTD_ITEM"}, {"G", "UNIMEDIDA_ITEM"},
                           {"H", "VL_ITEM"}})}}};
  }
  // A contract's key is its CODIGO, trimmed text, which MarcaEnviados binds as CONTRATO.
  m.valorChave = [](const Row& r) { return Value(r[QStringLiteral("CODIGO")].asString().trimmed()); };
  m.completa = [](Row& r) {
    // NATUREZA is derived from TIPOCO by natureOfContract.
    acrescenta(r, QStringLiteral("NATUREZA"), licon::natureOfContract(r[QStringLiteral("TIPOCO")].asString()));
  };
  m.nome = [porLotes](const Row& r) {
    return (porLotes ? QStringLiteral("Contrato_por_lotes_") : QStringLiteral("Contrato_por_itens_")) +
           r[QStringLiteral("ANO_LICITACAO")].asString() + u'_' + r[QStringLiteral("NR_LICITACAO")].asString() +
           QStringLiteral(".xls");
  };
  // The contract code goes into contratos_ for MarcaEnviados.
  m.gerada = [this](const Value& chave) { contratos_.insert(chave.asString()); };
  geraPlanilhas(m);
}

QString TdmLicon::exercicio() { return ExercicioDaEmpresa(); }

QString TdmLicon::arquivoParametros() {
  // The parameters file is looked up in the folder CaminhoSistema gives for "D".
  return files::findEntry(CaminhoSistema(QStringLiteral("D")), QStringLiteral("MURAVLICONPARAM.ini"));
}

std::optional<TdmLicon::Entidade> TdmLicon::buscaEntidade(const QString& codigo) {
  const EntidadeDigitada e = procuraEntidade(dm->Conexao, codigo);
  // An unknown code gives no entity instead of an error.
  if (!e.existe) return std::nullopt;
  return Entidade{e.nome, e.tipo};
}

std::optional<QString> TdmLicon::buscaGrupo(const QString& codigo) { return procuraGrupo(dm->Conexao, codigo); }

void TdmLicon::MarcaEnviados() {
  // Every update runs in one transaction, and commit is reached only after all of them ran, so an
  // exception from any execute skips it.
  db::TransactionGuard transacao(dm->Conexao);
  db::Query licitacao(dm->Conexao, QStringLiteral("qrAtualiza"));
  // The statement carries the same entity filter the reads used.
  licitacao.setSql(licon::markBidSentSql(FILTRO_EMPRESA));
  for (const qint64 numero : licitacoes_) {
    // Both parameters are bound anew before each execute.
    licitacao.setParam(u"DTFIM", dtFim_);
    licitacao.setParam(u"NLICITACAO", numero);
    licitacao.execute();
  }
  db::Query contrato(dm->Conexao, QStringLiteral("qrAtualiza"));
  contrato.setSql(licon::markContractSentSql(FILTRO_EMPRESA));
  for (const QString& codigo : contratos_) {
    contrato.setParam(u"DTFIM", dtFim_);
    contrato.setParam(u"CONTRATO", codigo);
    contrato.execute();
  }
  // The commit comes after both loops, so bids and contracts are committed together.
  transacao.commit();
}

}  // namespace murav
