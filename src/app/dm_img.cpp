#include "dm_img.h"

#include <QFont>
#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QStandardPaths>

namespace murav {

TDMImg* DMImg = nullptr;

namespace {

const QString kTemaReserva = QStringLiteral("Tango");

// The picture of each entry, by what the entry does: freedesktop names, the first the theme
// has wins. In IconListImage order.
const QList<QStringList>& nomesIconList() {
  static const QList<QStringList> nomes = {
      {QStringLiteral("document-save")},                 // Gerar Arquivos: writes the court's files
      {QStringLiteral("x-office-spreadsheet")},          // Gerar LICON: workbooks
      {QStringLiteral("go-jump")},                       // Relacionamentos: our codes to the court's
      {QStringLiteral("system-users")},                  // Agentes Políticos
      {QStringLiteral("x-office-address-book")},         // Gestores por Unidade
      {QStringLiteral("contact-new")},                   // Ordenadores por Unidade
      {QStringLiteral("mail-send-receive")},             // Técnico Resp. Envio: who sends
      {QStringLiteral("accessories-calculator")},        // Contribuição Previdência: amounts
      {QStringLiteral("preferences-system")},            // Utilitários SAGRES: tools
      {QStringLiteral("document-print")},                // Relatórios
      {QStringLiteral("help-browser")},                  // Arquivo de Help
      {QStringLiteral("application-exit"), QStringLiteral("system-log-out")},  // Sair
      {QStringLiteral("network-workgroup")},             // entities to the court's units
      {QStringLiteral("edit-undo")},                     // revenue deductions: revenue given back
      {QStringLiteral("list-add")},                      // extra-budget revenue
      {QStringLiteral("list-remove")},                   // extra-budget expense
      {QStringLiteral("x-office-calendar")},             // suppliers' reference month
      {QStringLiteral("appointment-new")},               // current accounts' reference month
      {QStringLiteral("edit-copy")},                     // duplicated suppliers
      {QStringLiteral("document-properties")},           // general information for the export
      {QStringLiteral("system-search")},                 // finding units under several entities
      {QStringLiteral("accessories-text-editor")},       // the text editor's path
      {QStringLiteral("x-office-document")},             // annexes
      {QStringLiteral("document-print-preview")},        // regional reports
      {QStringLiteral("x-office-presentation")},         // fiscal responsibility law reports
      {QStringLiteral("x-office-spreadsheet")},          // the court's expense spreadsheet
      {QStringLiteral("text-x-generic")},                // the COP layout file
  };
  return nomes;
}

QIcon doTema(const QStringList& nomes) {
  for (const QString& nome : nomes) {
    const QIcon icone = QIcon::fromTheme(nome);
    if (!icone.isNull()) return icone;
  }
  return {};
}

ImageList iconList() {
  ImageList lista{QSize(32, 32), {}};
  for (const QStringList& nomes : nomesIconList()) lista.images.append(doTema(nomes));
  return lista;
}

}  // namespace

void preparaTemaIcones() {
  // Outside a desktop session Qt may search no system folder at all.
  QStringList pastas = QIcon::themeSearchPaths();
  for (const QString& pasta :
       QStandardPaths::locateAll(QStandardPaths::GenericDataLocation, QStringLiteral("icons"),
                                 QStandardPaths::LocateDirectory)) {
    if (!pastas.contains(pasta)) pastas.append(pasta);
  }
  QIcon::setThemeSearchPaths(pastas);
  // No desktop theme: "hicolor" is only the base every theme inherits, with few pictures.
  const QString tema = QIcon::themeName();
  if (tema.isEmpty() || tema == QLatin1String("hicolor")) QIcon::setThemeName(kTemaReserva);
  QIcon::setFallbackThemeName(kTemaReserva);
}

TDMImg::TDMImg() {
  preparaTemaIcones();
  listas_.insert(kIconList.toUpper(), iconList());
  DMImg = this;
}

TDMImg::~TDMImg() {
  if (DMImg == this) DMImg = nullptr;
}

const ImageList* TDMImg::lista(const QString& nome) const {
  const auto it = listas_.constFind(nome.toUpper());
  return it == listas_.constEnd() ? nullptr : &*it;
}

QIcon iconeGerado(const QColor& cor, const QString& simbolo, QSize tamanho) {
  QPixmap figura(tamanho);
  figura.fill(Qt::transparent);
  QPainter p(&figura);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(cor);
  const QRectF quadro = QRectF(figura.rect()).adjusted(1, 1, -1, -1);
  p.drawRoundedRect(quadro, tamanho.width() / 6.0, tamanho.height() / 6.0);
  QFont fonte = p.font();
  fonte.setBold(true);
  fonte.setPixelSize(qMax(6, tamanho.height() * (simbolo.size() > 1 ? 2 : 3) / 5 - 2));
  p.setFont(fonte);
  p.setPen(Qt::white);
  p.drawText(quadro, Qt::AlignCenter, simbolo);
  return QIcon(figura);
}

}  // namespace murav
