#pragma once

#include "reports/regional/commitment_events.h"

#include <QDialog>
#include <QPointer>

#include <functional>

class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace murav::reports::regional {

// The list of commitment events' screen: the kind of commitments, "Imprimir" (prints the
// month in Tag, then closes) and "Fechar".
class TFRMANEXO_EXTRA : public QDialog {
  Q_OBJECT

 public:
  explicit TFRMANEXO_EXTRA(QWidget* parent = nullptr);

  int Tag = 0;
  // The chooser's month, whose text the header prints.
  QPointer<QComboBox> cbMesRef;
  std::function<void(report::Report&)> mostraRelatorio;

  void BTNIMPRIMEClick();
  TipoEmpenho tipo() const;

  QLabel* PnTitulo = nullptr;
  QRadioButton* rdOrcamentarios = nullptr;
  QRadioButton* rdExtraOrcamentarios = nullptr;
  QRadioButton* rdRestosAPagar = nullptr;
  QPushButton* BTNIMPRIME = nullptr;
  QPushButton* btncancelar = nullptr;
};

}  // namespace murav::reports::regional
