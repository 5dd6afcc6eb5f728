#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <QPointer>
#include <QString>

class QTableView;

namespace murav::db {
class ClientDataSet;
}

// The error grid of the SAGRES screen (DBGridLog): which fields of the error log it shows,
// under which titles and widths, and the file that keeps the person's arrangement of them.
namespace murav::submission {

struct ColunaGrade {
  QString campo;
  QString titulo;
  int largura = 64;  // pixels; 0: as wide as the texts need
  bool centralizada = false;
  bool operator==(const ColunaGrade&) const = default;
};

// The columns as the program ships them: STATUS "...", SEQ, TIPO, ID "CHAVE", ERRO and
// CORRIGIR "SOLUÇÃO".
QList<ColunaGrade> colunasGradeLog();

// The grid's layout file: the program folder, then the program's name in upper case, "_",
// the grid's name and ".GRD".
QString caminhoLayoutGrade(const QString& grade);

// The saved arrangement (order, widths, titles). Columns the file does not know are kept
// after the saved ones; a missing or unreadable file gives `padrao` unchanged, so a damaged
// file never costs the person the grid.
QList<ColunaGrade> leLayoutGrade(const QString& caminho, const QList<ColunaGrade>& padrao);
// Writes the arrangement, replacing the file in one step; raises murav::Error on failure.
void gravaLayoutGrade(const QString& caminho, const QList<ColunaGrade>& colunas);

// The rows of a client dataset under a fixed list of columns named by field. Rows come and
// go without resetting the columns, so a log rebuilt by each run keeps the grid's
// arrangement (order and widths) as the person left it.
class ModeloGradeLog : public QAbstractTableModel {
  Q_OBJECT

 public:
  ModeloGradeLog(db::ClientDataSet* log, QList<ColunaGrade> colunas, QObject* parent = nullptr);

  const QList<ColunaGrade>& colunas() const { return colunas_; }
  void setColunas(QList<ColunaGrade> colunas);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

 private:
  void recarrega();

  QPointer<db::ClientDataSet> log_;
  QList<ColunaGrade> colunas_;
  int linhas_ = 0;
};

// Whether the widths are the person's own: set, and not all as shipped.
bool larguraDaPessoa(const QList<ColunaGrade>& colunas);
// Shows the columns in the model's order; with the person's own widths, those widths,
// kept; otherwise the columns follow the texts of the log within the grid.
void aplicaColunasGrade(QTableView* grade, ModeloGradeLog* modelo, const QList<ColunaGrade>& colunas);
// The columns as the grid shows them now: in their visual order, with their widths when
// they are the person's (0 when they follow the texts).
QList<ColunaGrade> colunasDaGrade(const QTableView* grade, const ModeloGradeLog* modelo);

}  // namespace murav::submission
