#pragma once

#include <QColor>
#include <QHash>
#include <QIcon>
#include <QList>
#include <QSize>
#include <QString>

// The shared image lists: screens take their pictures from here by the list's name and the
// picture's index, so the lists exist before any screen is created. The pictures come from
// the desktop's icon theme, by their freedesktop names, and from the Tango theme (Debian's
// tango-icon-theme) where the desktop has none or lacks a name.
namespace murav {

struct ImageList {
  QSize size;
  QList<QIcon> images;
  // The picture at `index`, or a null icon when the list has none there.
  QIcon image(qsizetype index) const { return images.value(index); }
};

class TDMImg {
 public:
  // The 32-by-32 pictures of the main window's group bar and pop-up menus, one per entry,
  // indexed by IconListImage.
  static inline const QString kIconList = QStringLiteral("IconList");

  TDMImg();
  ~TDMImg();
  TDMImg(const TDMImg&) = delete;
  TDMImg& operator=(const TDMImg&) = delete;

  // The list of that name (letter case does not matter), or nullptr.
  const ImageList* lista(const QString& nome) const;

 private:
  QHash<QString, ImageList> listas_;
};

// The pictures of IconList: the group bar's buttons, then the entries of its pop-up menus.
enum class IconListImage {
  Sagres,
  Licon,
  Relacionamentos,
  Agentes,
  Gestores,
  Ordenadores,
  Tecnico,
  Contribuicao,
  Utilitarios,
  Relatorios,
  Ajuda,
  Sair,
  // popRelacionameto
  EntidadesSagres,
  ReceitasDeducao,
  ReceitasExtra,
  DespesasExtra,
  // popUtil
  ReferenciaFornecedor,
  ReferenciaContasCorrentes,
  CadastrosDuplicados,
  InformacoesGerais,
  UnidadesEntidadesDiferentes,
  EditorTexto,
  // popAnexos
  Anexos,
  Regionais,
  Lc101,
  PlanilhaExcel,
  LayoutCop,
};

// The program's instance, set while it exists.
extern TDMImg* DMImg;

// A plain picture: `simbolo` in white on a rounded square of `cor`.
QIcon iconeGerado(const QColor& cor, const QString& simbolo, QSize tamanho);

// Makes the freedesktop icon themes usable by QIcon::fromTheme whatever the session: the
// system's icon folders are searched, the desktop's theme comes first, and Tango stands in
// where there is no desktop theme (a bare X server, a test) or it lacks a name. Called
// before the image lists are filled; calling it again does no harm.
void preparaTemaIcones();

}  // namespace murav
