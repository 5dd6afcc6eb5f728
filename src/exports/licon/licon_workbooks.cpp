/*
 * Describes the five spreadsheet templates as data and turns that description into workbooks.
 * layouts() is the single table of file names, sheets, header labels and list titles.
 * templateSheets() reads sheet names from it, and writeTemplateSources() writes every layout as an
 * .xlsx through NewWorkbook. writeTemplates() builds those sources in a temporary folder, converts
 * them all in one office session, and copies each result to its template name. fileNameSafe()
 * stands apart and only rewrites characters a file name cannot hold.
 */
#include "exports/licon/licon_workbooks.h"

#include "platform/files/file_writing.h"
#include "platform/files/paths.h"
#include "platform/value/errors.h"
#include "platform/workbook/new_workbook.h"
#include "platform/workbook/office_conversion.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace murav::licon {

// These names are the keys layouts() is matched on, the output names writeTemplates() uses, and
// the base from which sourceName() derives each .xlsx source name.
const QString kLotesBidTemplate = QStringLiteral("licon_planilha_orcamento-adjudicacao_por_lotes.xls");
const QString kItensBidTemplate = QStringLiteral("licon_planilha_orcamento-adjudicacao_por_itens.xls");
const QString kEngenhariaBidTemplate = QStringLiteral("licon_planilha_orcamento-adjudicacao-engenharia.xls");
const QString kLotesContractTemplate = QStringLiteral("licon_planilha_contrato_por_lotes.xls");
const QString kItensContractTemplate = QStringLiteral("licon_planilha_contrato_por_itens.xls");

// writeTemplates() pairs each converted file with this list by index, so the order here decides
// which output path each conversion result is saved under.
QStringList templateNames() {
  return {kLotesBidTemplate, kItensBidTemplate, kEngenhariaBidTemplate, kLotesContractTemplate, kItensContractTemplate};
}

namespace {

// Header labels of the bid identification sheet, one per row of column A from row 4 as
// writeTemplateSources() writes them; both bid templates, by lots and by items, share it.
const QStringList kBidIdentification = {QStringLiteral("Número do processo"), QStringLiteral("Ano do processo"),
                                        QStringLiteral("Número da licitação"), QStringLiteral("Modalidade"),
                                        QStringLiteral("Ano da licitação"), QStringLiteral("Natureza"),
                                        QStringLiteral("Tipo de adjudicação")};
// The same header shape for the two contract templates, with four rows (4 to 7) instead of seven.
const QStringList kContractIdentification = {QStringLiteral("Número da licitação"), QStringLiteral("Ano da licitação"),
                                             QStringLiteral("Natureza"), QStringLiteral("Tipo de adjudicação")};

// Rebuilt on every call, so each caller gets its own copy. Each TemplateSheet holds, in order, its
// name, labels, titleRow and titles. An empty entry in titles leaves that column blank and keeps
// later titles in place: in "Itens dos Lotes" of the lots bid, "BDI estimado" is the eighth entry,
// so it lands in column 8 (H).
QList<TemplateLayout> layouts() {
  // A labels-only sheet: "Dados básicos" goes on row 4 and "Objeto" on row 8, and the three empty
  // entries leave rows 5 to 7 blank. titleRow 0 with no titles writes no title row.
  const TemplateSheet basic{QStringLiteral("Dados Básicos"),
                            {QStringLiteral("Dados básicos"), {}, {}, {}, QStringLiteral("Objeto")}, 0, {}};
  // The engineering bid's first sheet is the one with both header labels (rows 4 to 7) and list
  // titles on row 11; every other sheet has only one of the two.
  return {
      {kLotesBidTemplate,
       {{QStringLiteral("Identificação"), kBidIdentification, 0, {}},
        basic,
        {QStringLiteral("Lotes"), {}, 5,
         {QStringLiteral("Lote"), QStringLiteral("Descrição"), QStringLiteral("Quantidade"), QStringLiteral("Unidade"),
          QStringLiteral("Valor estimado"), QStringLiteral("Documento do vencedor"), QStringLiteral("Quantidade adjudicada"),
          QStringLiteral("Valor adjudicado")}},
        {QStringLiteral("Itens dos Lotes"), {}, 4,
         {QStringLiteral("Lote"), QStringLiteral("Item"), QStringLiteral("Descrição"), {}, {}, {}, {},
          QStringLiteral("BDI estimado"), QStringLiteral("Quantidade"), QStringLiteral("Unidade"),
          QStringLiteral("Valor estimado"), {}, QStringLiteral("BDI homologado"), QStringLiteral("Valor adjudicado")}}}},
      {kItensBidTemplate,
       {{QStringLiteral("Identificação"), kBidIdentification, 0, {}},
        basic,
        {QStringLiteral("Itens"), {}, 5,
         {QStringLiteral("Item"), QStringLiteral("Descrição"), {}, {}, {}, {}, QStringLiteral("BDI estimado"),
          QStringLiteral("Quantidade"), QStringLiteral("Unidade"), QStringLiteral("Valor estimado"), {},
          QStringLiteral("Documento do vencedor"), QStringLiteral("BDI homologado"), QStringLiteral("Quantidade adjudicada"),
          QStringLiteral("Valor adjudicado")}}}},
      {kEngenhariaBidTemplate,
       {{QStringLiteral("Dados da Licitação"),
         {QStringLiteral("Processo / ano"), QStringLiteral("Modalidade / data"), QStringLiteral("Licitação / ano"),
          QStringLiteral("Objeto")},
         11,
         {QStringLiteral("Lote"), QStringLiteral("Descrição"), QStringLiteral("Valor estimado"), {},
          QStringLiteral("Documento do vencedor"), QStringLiteral("Valor adjudicado")}},
        {QStringLiteral("Orçamento"), {}, 4,
         {QStringLiteral("Lote"), {}, {}, QStringLiteral("Item"), {}, {}, {}, QStringLiteral("Descrição"),
          QStringLiteral("Unidade"), QStringLiteral("Quantidade"), QStringLiteral("Valor estimado"), {},
          QStringLiteral("BDI estimado"), {}, QStringLiteral("Valor adjudicado"), QStringLiteral("BDI homologado")}}}},
      {kLotesContractTemplate,
       {{QStringLiteral("Identificação"), kContractIdentification, 0, {}},
        {QStringLiteral("Lotes"), {}, 4,
         {QStringLiteral("Lote"), QStringLiteral("Descrição"), {}, {}, QStringLiteral("Quantidade"),
          QStringLiteral("Unidade"), QStringLiteral("Valor")}},
        {QStringLiteral("Itens dos Lotes"), {}, 4,
         {QStringLiteral("Lote"), QStringLiteral("Item"), QStringLiteral("Descrição"), {}, {}, QStringLiteral("Quantidade"),
          QStringLiteral("Unidade"), QStringLiteral("Valor")}}}},
      {kItensContractTemplate,
       {{QStringLiteral("Identificação"), kContractIdentification, 0, {}},
        {QStringLiteral("Itens"), {}, 4,
         {QStringLiteral("Item"), QStringLiteral("Descrição"), {}, {}, {}, QStringLiteral("Quantidade"),
          QStringLiteral("Unidade"), QStringLiteral("Valor"), {}, {}, {}, {}, QStringLiteral("Contrato")}}}},
  };
}

}  // namespace

// Collects the sheet names of the layout whose fileName equals the argument, in layout order. An
// unknown name yields an empty list; kItensContractTemplate yields "Identificação" and "Itens".
QStringList templateSheets(const QString& templateName) {
  QStringList sheets;
  for (const TemplateLayout& layout : layouts())
    if (layout.fileName == templateName)
      for (const TemplateSheet& sheet : layout.sheets) sheets << sheet.name;
  return sheets;
}

// mkpath also creates missing parent folders. Each workbook is opened with its first sheet's name,
// which is why the loop adds sheets only from the second one on. front() needs at least one sheet
// per layout, and every entry of layouts() has one.
void writeTemplateSources(const QString& folder) {
  QDir().mkpath(folder);
  for (const TemplateLayout& layout : layouts()) {
    workbook::NewWorkbook book(files::joinPath(folder, sourceName(layout.fileName)), layout.sheets.front().name);
    bool first = true;
    for (const TemplateSheet& sheet : layout.sheets) {
      if (!first) book.addSheet(sheet.name);
      first = false;
      book.setColumnWidth(1, 28);
      book.setColumnWidth(2, 40);
      // Row 1, column 1 takes the sheet name in capitals. Labels start at row 4 (index 0 goes to
      // row 4), and titles go on titleRow from column 1 (index 0 goes to column A).
      book.setText(1, 1, sheet.name.toUpper(), {.bold = true});
      for (int i = 0; i < sheet.labels.size(); ++i)
        if (!sheet.labels[i].isEmpty()) book.setText(4 + i, 1, sheet.labels[i]);
      for (int i = 0; i < sheet.titles.size(); ++i)
        if (!sheet.titles[i].isEmpty()) book.setText(sheet.titleRow, i + 1, sheet.titles[i], {.bold = true});
    }
    // Saved once per workbook, after all of its sheets have been written.
    book.save();
  }
}

// completeBaseName drops only the last suffix: "licon_planilha_contrato_por_itens.xls" becomes
// "licon_planilha_contrato_por_itens.xlsx".
QString sourceName(const QString& templateName) { return QFileInfo(templateName).completeBaseName() + QStringLiteral(".xlsx"); }

// sources and names are built side by side, so index i in both refers to the same template. The
// destination folder is created only after the conversion returns. Each converted file is read
// whole and written with saveFile. A file that cannot be read throws Error with its path and Qt's
// error text, and files already saved stay in place.
void writeTemplates(const QString& folder) {
  const files::TemporaryFolder work(QStringLiteral("murav-modelos-licon"));
  writeTemplateSources(work.path());
  QStringList sources, names;
  for (const QString& name : templateNames()) {
    sources << files::joinPath(work.path(), sourceName(name));
    names << files::joinPath(folder, name);
  }
  workbook::OfficeSession office;
  const QStringList binary = office.convert(sources, workbook::binaryFilter(), work.filePath(QStringLiteral("xls")), names);
  QDir().mkpath(folder);
  for (qsizetype i = 0; i < binary.size(); ++i) {
    QFile file(binary[i]);
    if (!file.open(QIODevice::ReadOnly))
      throw Error(QStringLiteral("Não foi possível ler \"%1\": %2.").arg(binary[i], file.errorString()));
    files::saveFile(names[i], file.readAll());
  }
}

QString fileNameSafe(const QString& name) {
  QString safe = name;
  for (QChar& c : safe)
    if (QStringLiteral("/\\:*?\"<>|").contains(c) || c.unicode() < 0x20) c = u'-';
  return safe;
}

}  // namespace murav::licon
