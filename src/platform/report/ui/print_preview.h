#pragma once

#include "platform/report/report.h"

#include <QPrintPreviewDialog>

#include <exception>

class QPrintPreviewWidget;

namespace murav::report::ui {

// The print preview of one or more reports printed together: maximised, pages at 100 %, with
// the preview's own print action and a "Salvar PDF" action. The caption and the file names
// it offers come from the first report's caption (documentTitle).
class ReportPreview : public QPrintPreviewDialog {
  Q_OBJECT

 public:
  explicit ReportPreview(QList<Report*> reports, QWidget* parent = nullptr);

  // Writes the reports into a PDF file; what the "Salvar PDF" action does once it has a name.
  void savePdf(const QString& fileName);
  QPrintPreviewWidget* previewWidget() const;
  // An error raised while the pages were drawn: the preview closes, and it is kept here.
  std::exception_ptr failure() const { return failure_; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void paint(QPrinter* printer);
  void askAndSavePdf();
  void setActualSize();

  QList<Report*> reports_;
  std::exception_ptr failure_;
};

// Shows the preview modally and returns when the person closes it. An error while drawing
// the pages closes the preview and is thrown from here, as if printing had failed.
void showPreview(const QList<Report*>& reports, QWidget* parent = nullptr);

}  // namespace murav::report::ui
