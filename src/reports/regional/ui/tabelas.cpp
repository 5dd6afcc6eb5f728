/*
 * Builds the screens of regional tables I, II and III, plus the helper that prints a report module
 * behind a wait notice. TTabelaSimples lays out a title, the table's notes and two buttons. Its
 * print click switches the buttons off, asks the subclass's criaModulo for a TdmTabela_I or
 * TdmTabela_II, copies Tag and prints. TTabela_III edits a ListaDeProcessos through a
 * DataSetTableModel over its cdsDados: FormShow loads the file, a key filter adds or deletes rows,
 * "&OK" saves and "Imprimir" prints a TdmTabela_III built over the list.
 */
#include "reports/regional/ui/tabelas.h"

#include "core/base/app_exception.h"
#include "core/dialogs/aguarde_vista.h"
#include "core/dialogs/grid_editing.h"
#include "core/dialogs/grid_columns.h"
#include "core/dialogs/grid_style.h"
#include "core/program/person.h"
#include "platform/db/dataset/dataset_table_model.h"
#include "platform/value/errors.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace murav::reports::regional {

namespace {

QLabel* titulo(QWidget* pai, const QString& texto) {
  auto* t = new QLabel(texto, pai);
  t->setObjectName(QStringLiteral("PnTitulo"));
  t->setAlignment(Qt::AlignCenter);
  // A QLabel paints its palette's Window colour only when autoFillBackground is on, so without
  // this line the coloured band would not show.
  t->setAutoFillBackground(true);
  QPalette p = t->palette();
  p.setColor(QPalette::Window, QColor(0, 128, 128));
  p.setColor(QPalette::WindowText, Qt::white);
  t->setPalette(p);
  QFont f = t->font();
  f.setBold(true);
  // This scales the inherited size by 1.3, so a 9-point font becomes 11.7 points.
  f.setPointSizeF(f.pointSizeF() * 1.3);
  t->setFont(f);
  t->setMinimumHeight(32);
  return t;
}

QPushButton* botao(QWidget* pai, const char* nome, const QString& texto) {
  auto* b = new QPushButton(texto, pai);
  b->setObjectName(QString::fromLatin1(nome));
  // With autoDefault off, Enter in the dialog does not press the button, for example while typing
  // in the grid.
  b->setAutoDefault(false);
  return b;
}

}  // namespace

void imprimeComAviso(TdmRelatorio& modulo, const std::function<void(report::Report&)>& mostra) {
  auto aviso = std::make_unique<TfrmAguardeVista>();
  aviso->showNow();
  // The lambda holds aviso and mostra by reference, so it is only valid while this function runs,
  // that is, when imprime calls it before returning. If imprime never calls it, or throws, the
  // unique_ptr still frees the notice as the function exits.
  modulo.visualiza = [&aviso, &mostra](report::Report& r) {
    // The notice is freed before mostra runs, so it is gone by the time the preview appears.
    aviso.reset();
    mostra(r);
  };
  modulo.imprime();
}

TTabelaSimples::TTabelaSimples(QWidget* parent, const QString& legenda, const QString& tituloTela,
                               const QStringList& textos)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
  setWindowTitle(legenda);
  PnTitulo = titulo(this, tituloTela);
  BitBtn1 = botao(this, "BitBtn1", QStringLiteral("&Imprimir"));
  btnCancelar = botao(this, "btnCancelar", QStringLiteral("Fechar"));
  auto* l = new QVBoxLayout(this);
  l->addWidget(PnTitulo);
  for (const QString& t : textos) {
    auto* rotulo = new QLabel(t, this);
    // Wrapping is off, so the line breaks written into the notes decide where their lines end.
    rotulo->setWordWrap(false);
    l->addWidget(rotulo);
  }
  auto* botoes = new QHBoxLayout;
  botoes->addStretch(1);
  botoes->addWidget(BitBtn1);
  botoes->addWidget(btnCancelar);
  l->addLayout(botoes);
  connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
  connect(btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
}

void TTabelaSimples::BitBtn1Click() {
  // The buttons come back whatever happens to the print.
  struct Botoes {
    TTabelaSimples& t;
    explicit Botoes(TTabelaSimples& tela) : t(tela) {
      t.BitBtn1->setEnabled(false);
      t.btnCancelar->setEnabled(false);
      // repaint paints at once; the print runs before control returns to the event loop, so a
      // deferred update would only show after the print.
      t.repaint();
    }
    ~Botoes() {
      t.BitBtn1->setEnabled(true);
      t.btnCancelar->setEnabled(true);
      t.repaint();
    }
  } botoes(*this);
  // A new module is created on each click. It is destroyed at the end of this method, before
  // botoes, so the buttons come back only after it is gone.
  const std::unique_ptr<TdmTabelaRegional> modulo = criaModulo();
  modulo->Tag = Tag;
  imprimeComAviso(*modulo, mostraRelatorio);
}

TTabela_I::TTabela_I(QWidget* parent)
    : TTabelaSimples(parent, QStringLiteral("Tabela I"), QStringLiteral("Informações Gerais"),
                     {QStringLiteral("Nesse relatório, tambem inclui aquelas empresas que participaram nos \n"
                                     "processos licitatórios, ainda que não tenham ganho qualquer item\n\n"
                                     "Caso não haja processo licitatório será preenchido como \"não há\"")}) {
  setObjectName(QStringLiteral("Tabela_I"));
}

std::unique_ptr<TdmTabelaRegional> TTabela_I::criaModulo() const { return std::make_unique<TdmTabela_I>(); }

TTabela_II::TTabela_II(QWidget* parent)
    : TTabelaSimples(parent, QStringLiteral("Tabela II"), QStringLiteral("Relatório de Empenhos"),
                     {QStringLiteral("1. Valor Total Empenhado é o somatório de todos os empenhos que ainda\n"
                                     "    não foram liquidados;"),
                      QStringLiteral("2. Valor Total Liquidado é o somatório de todos os empenhos que ainda\n"
                                     "    não foram pagos, mas já foram liquidados;"),
                      QStringLiteral("3. Valor Total Pago é o somatório de todos os empenhos que já foram \n"
                                     "    pagos.")}) {
  setObjectName(QStringLiteral("Tabela_II"));
}

std::unique_ptr<TdmTabelaRegional> TTabela_II::criaModulo() const { return std::make_unique<TdmTabela_II>(); }

TTabela_III::TTabela_III(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
  setObjectName(QStringLiteral("Tabela_III"));
  setWindowTitle(QStringLiteral("Tabela III"));
  PnTitulo = titulo(this, QStringLiteral("Processo Licitatório"));
  DBGrid1 = new QTableView(this);
  DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
  // The model reads and writes lista_.cdsDados directly, so edits in the grid change the same list
  // that Imprime prints and btnOKClick saves.
  modelo_ = new db::DataSetTableModel(&lista_.cdsDados, this);
  DBGrid1->setModel(modelo_);
  applyGridStyle(DBGrid1);
  DBGrid1->setEditTriggers(QAbstractItemView::AllEditTriggers);
  // Key presses go to the view itself, where eventFilter catches Ctrl+Del and Down.
  DBGrid1->installEventFilter(this);
  // An edit that the model refuses is shown as a warning rather than raised.
  connect(modelo_, &db::DataSetTableModel::editFailed, this,
          [](const QString& m) { person().show(QStringLiteral("Atenção"), m, MessageIcon::Warning); });
  connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, modelo_, [this](const QModelIndex& i) {
    // This passes the grid's row to the dataset. The guard skips a row the dataset is already on,
    // which stops this connection and the one below from calling each other without end.
    if (i.isValid() && i.row() != modelo_->currentRow()) modelo_->setCurrentRow(i.row());
  });
  // The list is kept in process order, so a row typed into may move: the grid follows its
  // record, in the same column, so that the next cell typed is that process's.
  connect(modelo_, &db::DataSetTableModel::currentRowChanged, DBGrid1, [this](int linha) {
    if (linha < 0 || linha == DBGrid1->currentIndex().row()) return;
    // An invalid current index has column -1, so max falls back to column 0.
    DBGrid1->setCurrentIndex(modelo_->index(linha, std::max(0, DBGrid1->currentIndex().column())));
  });

  btnOK = botao(this, "btnOK", QStringLiteral("&OK"));
  BtnImprimir = botao(this, "BtnImprimir", QStringLiteral("Imprimir"));
  btncancelar = botao(this, "btncancelar", QStringLiteral("Fechar"));
  auto* l = new QVBoxLayout(this);
  l->addWidget(PnTitulo);
  l->addWidget(DBGrid1, 1);
  auto* rodape = new QHBoxLayout;
  auto* dicas = new QVBoxLayout;
  dicas->addWidget(new QLabel(QStringLiteral("Setas de Direção = Navegação"), this));
  dicas->addWidget(new QLabel(QStringLiteral("Ctrl + Del = Delete"), this));
  rodape->addLayout(dicas);
  rodape->addStretch(1);
  rodape->addWidget(btnOK);
  rodape->addWidget(BtnImprimir);
  rodape->addWidget(btncancelar);
  l->addLayout(rodape);
  resize(880, 420);
  connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
  connect(BtnImprimir, &QPushButton::clicked, this, [this] { Imprime(); });
  connect(btncancelar, &QPushButton::clicked, this, &QDialog::reject);
}

TTabela_III::~TTabela_III() = default;

void TTabela_III::FormShow(const QString& caminho) {
  // The fields exist only once the file is open, so the display labels below must be set after
  // this call.
  lista_.abre(caminho);
  const QList<std::pair<const char*, const char*>> colunas{
      {"PROCESSO", "Nº Processo"},        {"MODALIDADE", "Modalidade"},
      {"PARTICIPANTES", "Empresas Participantes"}, {"VENCEDORA", "Empresas Vencedoras"},
      {"INICIAL", "Valor Contrato Inicial"}, {"ADITIVOS", "Valor Aditamentos"}};
  for (const auto& [campo, legenda] : colunas)
    lista_.cdsDados.fieldByName(QString::fromLatin1(campo)).setDisplayLabel(QString::fromUtf8(legenda));
  // The model takes the new display labels as headers only when its columns are refreshed, which
  // must happen before fitColumns sizes the grid.
  modelo_->refreshColumns();
  fitColumns(DBGrid1);
  vaiParaCursor();
}

void TTabela_III::btnOKClick() {
  // This commits a cell still in its editor, so the last value typed is saved too.
  confirmaCelulaEmEdicao(DBGrid1);
  try {
    lista_.salva();
  } catch (const Error& e) {
    MostraErro(QStringLiteral("salvar a lista de processos"), e, QStringLiteral("Atenção"));
    return;
  }
  person().show(QString(), QStringLiteral("Dados Salvos !"), MessageIcon::None);
}

void TTabela_III::Imprime() {
  confirmaCelulaEmEdicao(DBGrid1);
  // The module is built over lista_ as it stands, so rows typed but not yet saved are printed.
  TdmTabela_III modulo(lista_);
  modulo.Tag = Tag;
  imprimeComAviso(modulo, mostraRelatorio);
}

void TTabela_III::vaiParaCursor() {
  // recNo counts from 1, so record 3 sits on grid row 2; a value below 1 leaves the grid's cell as
  // it is.
  const int linha = lista_.cdsDados.recNo() - 1;
  if (linha >= 0) DBGrid1->setCurrentIndex(modelo_->index(linha, std::max(0, DBGrid1->currentIndex().column())));
}

void TTabela_III::abaixoDoFim() {
  // The grid moves only when adicionaLinha reports that a row was added.
  if (lista_.adicionaLinha()) vaiParaCursor();
}

void TTabela_III::excluiLinha() {
  db::ClientDataSet& d = lista_.cdsDados;
  if (d.isEmpty()) return;
  if (person().ask(QStringLiteral("Confirmação"), QStringLiteral("Excluir o registro?"), MessageIcon::Question,
                   Buttons::OkCancel) != mrOk)
    return;
  d.remove();
  // After the removal, the grid follows whatever record the dataset now stands on.
  vaiParaCursor();
}

bool TTabela_III::eventFilter(QObject* objeto, QEvent* evento) {
  if (objeto == DBGrid1 && evento->type() == QEvent::KeyPress) {
    const auto* k = static_cast<QKeyEvent*>(evento);
    const int linha = DBGrid1->currentIndex().row();
    // With 5 rows, ultima is 4 and Down on row 4 adds a row. An empty grid has ultima -1 and
    // current row -1, so Down there adds the first row.
    const int ultima = modelo_->rowCount() - 1;
    try {
      if (k->key() == Qt::Key_Delete && (k->modifiers() & Qt::ControlModifier)) {
        excluiLinha();
        // Returning true keeps the view from acting on the key itself.
        return true;
      }
      if (k->key() == Qt::Key_Down && linha >= ultima) {
        abaixoDoFim();
        return true;
      }
    } catch (...) {
      // An error from deleting or adding is shown, and the key is still consumed.
      AppException(std::current_exception());
      return true;
    }
  }
  return QDialog::eventFilter(objeto, evento);
}

}  // namespace murav::reports::regional
