/*
 * Tests the report preview window. A fixture builds a two-page report from forty numbered rows fed
 * through a packet source, and each test opens a preview over its own copy, so no report state is
 * shared between tests. The tests check the page count, zoom, maximised state and PDF output, then
 * Qt's Portuguese texts and the file names offered. The last test checks that an exception thrown
 * by a band handler while pages are drawn reaches the caller of showPreview. Handlers for modal
 * dialogs are queued before the action that opens them, because such a dialog blocks until it is
 * dismissed.
 */
#include "platform/report/ui/print_preview.h"

#include "report_test_support.h"
#include "support/modal.h"

#include "platform/text/formats.h"
#include "platform/value/errors.h"

#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QToolBar>

#include <gtest/gtest.h>

namespace murav::report::ui {
namespace {

// Turns a UTF-8 literal into a QString so that accented Portuguese text is read correctly.
QString s(const char* text) { return QString::fromUtf8(text); }

// 40 rows of 10 mm: two A4 pages.
struct Listing {
  // rows is declared before source, so it is built by makeRows before source is constructed from
  // it; swapping these fields would construct source from a packet not yet built.
  DataPacket rows;
  PacketSource source{rows};
  Report report;

  // The data source name "pipe" must match in the layout and in setDataSource. The detail band's
  // name "detalhe" is what the error test looks up.
  Listing() : rows(makeRows()) {
    ReportLayout l;
    l.name = s("Listagem");
    l.dataSource = s("pipe");
    l.setPageHeader(10).add(systemVariable(s("pag"), SystemVariableKind::PageSet, s("Página ")).at(0, 0, 60, 5));
    l.setDetail(10, s("detalhe")).add(dataField(s("dN"), s("N"), s("000")).at(0, 0, 30, 5));
    report.setLayout(l);
    report.setDataSource(s("pipe"), source);
  }

  // Static so it can run in the member initialiser, before the object is complete. Each row has
  // one integer column N, holding 1 to 40 in order.
  static DataPacket makeRows() {
    QList<QList<Value>> rows;
    for (int i = 1; i <= 40; ++i) rows.append(QList<Value>{i});
    return test::packet({s("N")}, rows);
  }
};

TEST(ReportPreview, ShowsThePagesMaximisedAtActualSizeAndSavesThemAsPdf) {
  Listing listing;
  // The preview holds report pointers, so the Listing must outlive it; declaring both in the same
  // scope, Listing first, ensures this.
  ReportPreview preview({&listing.report});
  // Where nothing maximises it (no window manager), it still fills the screen.
  EXPECT_EQ(preview.geometry(), preview.screen()->availableGeometry());
  preview.show();
  // Handles pending events so the shown window settles before it is inspected.
  QApplication::processEvents();

  QPrintPreviewWidget* pages = preview.previewWidget();
  ASSERT_NE(pages, nullptr);
  EXPECT_EQ(pages->pageCount(), 2);
  // Custom zoom at factor 1.0 means actual size; a fit-to-page or fit-to-width mode would report a
  // different zoom mode.
  EXPECT_EQ(pages->zoomMode(), QPrintPreviewWidget::CustomZoom);
  EXPECT_DOUBLE_EQ(pages->zoomFactor(), 1.0);
  EXPECT_TRUE(preview.windowState() & Qt::WindowMaximized);
  EXPECT_NE(preview.findChild<QAction*>(s("salvarPdf")), nullptr);
  EXPECT_FALSE(preview.failure());

  QTemporaryDir dir;
  const QString path = dir.filePath(s("Report.pdf"));
  // The path is passed in directly and no modal handler is queued, unlike the toolbar action in
  // the next test.
  preview.savePdf(path);
  const QStringList saved = test::pdfPages(path);
  ASSERT_EQ(saved.size(), 2);
  // The first line of the second page is the header's page-set variable, which shows this page
  // against the total.
  EXPECT_EQ(test::lines(saved[1]).first(), s("Página 2 de 2"));
}

// Qt's own texts (tool tips, standard buttons, the print and file dialogs) are Portuguese
// whatever the machine's locale, and the files the preview offers are named after the report.
TEST(ReportPreview, SpeaksPortugueseAndNamesItsFilesAfterTheReport) {
  // Installs the translations before any widget is made. The assertion stops the test if the
  // catalogue cannot be loaded, since every check below depends on it.
  ASSERT_TRUE(text::installQtTranslations());
  QDialogButtonBox standard(QDialogButtonBox::Cancel | QDialogButtonBox::Save);
  EXPECT_EQ(standard.button(QDialogButtonBox::Cancel)->text(), s("Cancelar"));
  EXPECT_EQ(standard.button(QDialogButtonBox::Save)->text(), s("Salvar"));
  // A text Qt's catalogue lacks: the kind the file dialog gives a folder.
  EXPECT_EQ(QCoreApplication::translate("QAbstractFileIconProvider", "Folder", "All other platforms"), s("Pasta"));

  Listing listing;
  // The caption holds ':' and '/', which cannot appear in a file name; the name offered below has
  // both replaced by '-', while the window title and the printer keep the caption as written.
  listing.report.layout().caption = s("Relação de Empenhos: 1º/2º Bimestre");
  ReportPreview preview({&listing.report});
  QStringList tips;
  // Actions without a tool tip, such as separators, are skipped.
  for (const QAction* a : preview.findChild<QToolBar*>()->actions())
    if (!a->toolTip().isEmpty()) tips << a->toolTip();
  for (const char* pt : {"Imprimir", "Próxima página", "Página anterior", "Configuração da página", "Salvar PDF"})
    EXPECT_TRUE(tips.contains(s(pt))) << pt << " in " << tips.join(s(", ")).toStdString();
  // The English texts must be absent, so a translation that left some of Qt's defaults in place
  // fails here.
  for (const char* en : {"Print", "Next page", "Previous page", "Page setup", "Zoom in"})
    EXPECT_FALSE(tips.contains(s(en))) << en;

  EXPECT_EQ(preview.windowTitle(), s("Visualizar Impressão - Relação de Empenhos: 1º/2º Bimestre"));
  EXPECT_EQ(preview.printer()->docName(), s("Relação de Empenhos: 1º/2º Bimestre"));
  QString offered;
  QString cancel;
  // The handler is queued before trigger() because the file dialog runs modally; only the queued
  // handler can read the offered name and the button text and then close the dialog.
  murav::testing::onNextModal<QFileDialog>([&](QFileDialog* dialog) {
    offered = QFileInfo(dialog->selectedFiles().value(0)).fileName();
    if (auto* buttons = dialog->findChild<QDialogButtonBox*>())
      cancel = buttons->button(QDialogButtonBox::Cancel)->text();
    // Rejecting cancels the save, so no file is written.
    dialog->reject();
  });
  preview.findChild<QAction*>(s("salvarPdf"))->trigger();
  EXPECT_EQ(offered, s("Relação de Empenhos- 1º-2º Bimestre.pdf"));
  EXPECT_EQ(cancel, s("Cancelar"));
  // No handler may stay queued: the one above must have been used by the file dialog.
  EXPECT_EQ(murav::testing::dropPendingModals(), 0);

  // A report without a caption is still offered under a Portuguese name.
  Listing untitled;
  // With no caption, documentFileName falls back to "Relatório" plus the extension given.
  EXPECT_EQ(documentFileName({&untitled.report}, s(".pdf")), s("Relatório.pdf"));
}

TEST(ReportPreview, AnErrorWhileDrawingClosesThePreviewAndIsThrownToTheCaller) {
  Listing listing;
  // beforePrint names the handler that runs before each detail band is printed, so the failure
  // happens partway through drawing, not at the start.
  listing.report.band(u"detalhe").beforePrint = s("falha");
  listing.report.setHandler(s("falha"), [&] {
    // value(u"N") reads the row being printed, so only the thirtieth row throws.
    if (listing.report.value(u"N").asInteger() == 30) throw Error(s("Erro na linha 30"));
  });
  // If showPreview returned normally, the error would have been swallowed; FAIL records that
  // outcome.
  try {
    showPreview({&listing.report});
    FAIL() << "the preview hid the error";
  } catch (const Error& e) {
    EXPECT_EQ(e.message(), s("Erro na linha 30"));
  }
}

}  // namespace
}  // namespace murav::report::ui
