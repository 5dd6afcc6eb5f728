/*
 * Keeps the error log's grid layout: the shipped columns, a JSON file per grid beside the program
 * with the person's column order and widths, and a table model that shows the log's dataset
 * through those columns. A screen reads the file with leLayoutGrade and applies it with
 * aplicaColunasGrade. Later it reads the header back with colunasDaGrade and saves it with
 * gravaLayoutGrade; a width of 0 means fitted.
 */
#include "submission/ui/error_grid.h"

#include "core/program/program.h"
#include "core/database/main_data_module.h"
#include "core/dialogs/grid_columns.h"
#include "platform/db/dataset/client_dataset.h"
#include "platform/files/file_writing.h"
#include "platform/files/paths.h"
#include "platform/widgets/column_fit.h"

#include <algorithm>

#include <QFile>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTableView>

namespace murav::submission {
namespace {

// Marks a file as a grid layout; a file without this tag, or one that is not valid JSON, gives the
// shipped columns.
const QString kFormato = QStringLiteral("murav-grid");

QString nomeDoPrograma() {
  QString nome = program::executableName().toUpper();
  // The name is upper-cased first, so "app.exe" gives "APP" and the extension test matches any
  // case.
  if (nome.endsWith(QStringLiteral(".EXE"))) nome.chop(4);
  return nome;
}

std::optional<ColunaGrade> colunaDe(const QJsonValue& valor) {
  const QJsonObject o = valor.toObject();
  const QString campo = o.value(QStringLiteral("field")).toString();
  const int largura = o.value(QStringLiteral("width")).toInt(-1);
  // A column needs a field name and a width; a missing width reads as -1 and drops the column,
  // while a missing title or alignment becomes empty or left-aligned.
  if (campo.isEmpty() || largura < 0) return std::nullopt;
  return ColunaGrade{campo, o.value(QStringLiteral("title")).toString(), largura,
                     o.value(QStringLiteral("centred")).toBool()};
}

}  // namespace

bool larguraDaPessoa(const QList<ColunaGrade>& colunas) {
  const QList<ColunaGrade> padrao = colunasGradeLog();
  return std::any_of(colunas.begin(), colunas.end(), [&](const ColunaGrade& c) {
    const auto p = std::find_if(padrao.begin(), padrao.end(), [&](const ColunaGrade& d) { return d.campo == c.campo; });
    // A positive width counts as the person's when the field is not shipped or its width differs:
    // TIPO at 133 is shipped, TIPO at 150 is not, and a width of 0 is fitted.
    return c.largura > 0 && (p == padrao.end() || p->largura != c.largura);
  });
}

QList<ColunaGrade> colunasGradeLog() {
  return {
      {QStringLiteral("STATUS"), QStringLiteral("..."), 20, true},
      {QStringLiteral("SEQ"), QStringLiteral("SEQ"), 23, true},
      {QStringLiteral("TIPO"), QStringLiteral("TIPO"), 133, false},
      {QStringLiteral("ID"), QStringLiteral("CHAVE"), 116, false},
      {QStringLiteral("ERRO"), QStringLiteral("ERRO"), 221, false},
      {QStringLiteral("CORRIGIR"), QStringLiteral("SOLUÇÃO"), 340, false},
  };
}

QString caminhoLayoutGrade(const QString& grade) {
  // The shared name is set just before it is used, as every screen that keeps a layout does.
  NomeExecutavel = nomeDoPrograma();
  // With grade "LOG" and program "APP", the name looked up in the program's folder is
  // "APP_LOG.GRD".
  return files::findEntry(program::folder(), NomeExecutavel + u'_' + grade + QStringLiteral(".GRD"));
}

QList<ColunaGrade> leLayoutGrade(const QString& caminho, const QList<ColunaGrade>& padrao) {
  QFile arquivo(caminho);
  if (!arquivo.open(QIODevice::ReadOnly)) return padrao;
  const QJsonObject raiz = QJsonDocument::fromJson(arquivo.readAll()).object();
  if (raiz.value(QStringLiteral("format")).toString() != kFormato) return padrao;

  QList<ColunaGrade> colunas;
  for (const QJsonValue& v : raiz.value(QStringLiteral("columns")).toArray()) {
    const std::optional<ColunaGrade> c = colunaDe(v);
    // Saved columns keep their saved order; a field that is not shipped, or a second copy of one
    // (matched ignoring case), is dropped, and the first copy wins.
    const bool conhecida = c && std::any_of(padrao.begin(), padrao.end(), [&](const ColunaGrade& p) {
                             return p.campo.compare(c->campo, Qt::CaseInsensitive) == 0;
                           });
    const bool repetida = c && std::any_of(colunas.begin(), colunas.end(), [&](const ColunaGrade& p) {
                            return p.campo.compare(c->campo, Qt::CaseInsensitive) == 0;
                          });
    if (conhecida && !repetida) colunas.append(*c);
  }
  // Shipped columns that the file lacks follow at the end: a file saving [ERRO, erro, FOO, SEQ]
  // gives ERRO, SEQ, then STATUS, TIPO, ID, CORRIGIR.
  for (const ColunaGrade& p : padrao) {
    const bool salva = std::any_of(colunas.begin(), colunas.end(), [&](const ColunaGrade& c) {
      return c.campo.compare(p.campo, Qt::CaseInsensitive) == 0;
    });
    if (!salva) colunas.append(p);
  }
  return colunas;
}

void gravaLayoutGrade(const QString& caminho, const QList<ColunaGrade>& colunas) {
  QJsonArray lista;
  for (const ColunaGrade& c : colunas)
    lista.append(QJsonObject{{QStringLiteral("field"), c.campo},
                             {QStringLiteral("title"), c.titulo},
                             {QStringLiteral("width"), c.largura},
                             {QStringLiteral("centred"), c.centralizada}});
  // Fitted columns are written with width 0, which reads back as a valid column whose width is not
  // the person's.
  const QByteArray bytes =
      QJsonDocument(QJsonObject{{QStringLiteral("format"), kFormato}, {QStringLiteral("columns"), lista}}).toJson();
  files::saveFile(caminho, bytes);
}

ModeloGradeLog::ModeloGradeLog(db::ClientDataSet* log, QList<ColunaGrade> colunas, QObject* parent)
    : QAbstractTableModel(parent), log_(log), colunas_(std::move(colunas)) {
  connect(log, &db::ClientDataSet::viewReset, this, &ModeloGradeLog::recarrega);
  // The model keeps its own row count and changes it only between the matching begin and end
  // calls, so views never see a count that disagrees with the notification in progress.
  connect(log, &db::ClientDataSet::rowAboutToBeInserted, this, [this](int p) { beginInsertRows({}, p, p); });
  connect(log, &db::ClientDataSet::rowInserted, this, [this] {
    ++linhas_;
    endInsertRows();
  });
  connect(log, &db::ClientDataSet::rowAboutToBeRemoved, this, [this](int p) { beginRemoveRows({}, p, p); });
  connect(log, &db::ClientDataSet::rowRemoved, this, [this] {
    --linhas_;
    endRemoveRows();
  });
  connect(log, &db::ClientDataSet::rowChanged, this, [this](int p) {
    // With no columns, columnCount() - 1 is -1 and the row's last index would be invalid, so
    // nothing is signalled.
    if (!colunas_.isEmpty()) Q_EMIT dataChanged(index(p, 0), index(p, columnCount() - 1));
  });
  // A reset of the log and its destruction both rebuild the rows through recarrega.
  connect(log, &QObject::destroyed, this, &ModeloGradeLog::recarrega);
  recarrega();
}

// The rows of a reloaded log replace the old ones; the columns stay as they are.
void ModeloGradeLog::recarrega() {
  // The old rows go out as one removal and the new ones come in as one insertion, rather than
  // through a model reset.
  if (linhas_ > 0) {
    beginRemoveRows({}, 0, linhas_ - 1);
    linhas_ = 0;
    endRemoveRows();
  }
  const int n = log_ && log_->active() ? log_->recordCount() : 0;
  if (n > 0) {
    beginInsertRows({}, 0, n - 1);
    linhas_ = n;
    endInsertRows();
  }
}

void ModeloGradeLog::setColunas(QList<ColunaGrade> colunas) {
  beginResetModel();
  colunas_ = std::move(colunas);
  endResetModel();
}

int ModeloGradeLog::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : linhas_; }

int ModeloGradeLog::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(colunas_.size()); }

QVariant ModeloGradeLog::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.column() >= colunas_.size() || index.row() >= linhas_ || !log_ || !log_->active())
    return {};
  const ColunaGrade& coluna = colunas_.at(index.column());
  if (role == Qt::TextAlignmentRole)
    return int((coluna.centralizada ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignVCenter);
  if (role != Qt::DisplayRole) return {};
  // The field is looked up by name on each call; a column whose field the log lacks shows empty
  // text.
  const db::Field* campo = log_->findField(coluna.campo);
  return campo ? log_->valueAt(index.row(), campo->index()).asString() : QString();
}

QVariant ModeloGradeLog::headerData(int section, Qt::Orientation orientation, int role) const {
  // Only the horizontal header takes its text and alignment from the columns.
  if (orientation != Qt::Horizontal || section < 0 || section >= colunas_.size()) return {};
  if (role == Qt::DisplayRole) return colunas_.at(section).titulo;
  if (role == Qt::TextAlignmentRole)
    return int((colunas_.at(section).centralizada ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignVCenter);
  return {};
}

}  // namespace murav::submission

namespace murav::submission {

void aplicaColunasGrade(QTableView* grade, ModeloGradeLog* modelo, const QList<ColunaGrade>& colunas) {
  modelo->setColunas(colunas);
  QHeaderView* cabecalho = grade->horizontalHeader();
  // Moving logical column c to visual position c, working from the left, makes the screen order
  // match the list's order and undoes any earlier drag.
  for (int c = 0; c < colunas.size(); ++c) cabecalho->moveSection(cabecalho->visualIndex(c), c);
  // Widths of the person's own (dragged in an earlier session) stay; the shipped ones, or
  // none, let the columns follow the log's texts.
  if (larguraDaPessoa(colunas)) {
    for (int c = 0; c < colunas.size(); ++c) cabecalho->resizeSection(c, colunas.at(c).largura);
    widgets::keepColumnWidths(grade);
  } else {
    fitColumns(grade);
  }
}

QList<ColunaGrade> colunasDaGrade(const QTableView* grade, const ModeloGradeLog* modelo) {
  const QHeaderView* cabecalho = grade->horizontalHeader();
  QList<ColunaGrade> colunas;
  // The loop walks the visual positions, so the returned list is in on-screen order and
  // aplicaColunasGrade restores that order.
  for (int v = 0; v < cabecalho->count(); ++v) {
    const int c = cabecalho->logicalIndex(v);
    ColunaGrade coluna = modelo->colunas().at(c);
    // Fitted widths follow the texts; only the person's own are kept.
    coluna.largura = widgets::columnWidthsKept(grade) ? cabecalho->sectionSize(c) : 0;
    colunas.append(coluna);
  }
  return colunas;
}

}  // namespace murav::submission
