/*
 * Drives the spreadsheet export screen through its click handler against a fresh data module. A
 * scripted person records every text the screen shows. A delivery hook records each handed-over
 * path and reports success. SetUp builds the person scope, then the data module, then the screen,
 * and TearDown destroys them in reverse order, so the person stays in force for their whole life.
 * The tests cover refused inputs, a full run, the removal of temporaries left by killed saves, and
 * the menu entry that opens the screen.
 */
#include "exports/spreadsheet/ui/frm_planilha_execel.h"

#include "app/navigation.h"
#include "app/screens.h"
#include "core/database/main_data_module.h"
#include "platform/files/file_writing.h"
#include "support/installation.h"
#include "support/scripted_person.h"
#include "support/statement_log.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include <sys/wait.h>
#include <unistd.h>

namespace murav::exports::spreadsheet {
namespace {

// Lets a test sample widget state each time the screen calls processEvents during a run; with no
// hook set the call does nothing.
class Pessoa : public testing::ScriptedPerson {
 public:
  std::function<void()> aoProcessar;
  void processEvents() override {
    if (aoProcessar) aoProcessar();
  }
};

class PlanilhaScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    escopo = std::make_unique<PersonScope>(pessoa);
    tdm = std::make_unique<Tdm>();
    tdm->DataModuleCreate();
    tela = std::make_unique<TFrmPlanilhaExecel>();
    // Kept under the installation root so that arquivos() sees only what this screen writes.
    tela->pastaSaida = inst.root() + QStringLiteral("/saida");
    // Returning true reports the delivery as done, so tests can assert exactly which workbook was
    // handed over.
    tela->entregaPlanilha = [this](const QString& c) {
      entregues << c;
      return true;
    };
    tela->show();
  }
  void TearDown() override {
    tela.reset();
    tdm.reset();
    escopo.reset();
  }
  // The only movement any run can find: one row dated 2024-03-05, linked to company 1 through
  // FICHA 10; April and entity 2 have none.
  void umEmpenhoEmMarco() {
    dm->Conexao.execute(QStringLiteral(
        "INSERT INTO DESDIS (FICHA, EMPRESA, FUNCAO, SUBFUNCAO, EXTRA) VALUES (10, 1, '04', '122', 'N')"));
    dm->Conexao.execute(
        QStringLiteral("INSERT INTO DESPES (PKEMP, NEMPG, FICHA, DATAE, VADEM) VALUES (1, 8, 10, '2024-03-05', 250)"));
  }
  QStringList arquivos() const {
    // Hidden is included because the temporaries a save leaves are hidden files and must be
    // counted too.
    return QDir(tela->pastaSaida).entryList(QDir::Files | QDir::Hidden);
  }

  testing::Installation inst;
  Pessoa pessoa;
  QStringList entregues;
  std::unique_ptr<PersonScope> escopo;
  std::unique_ptr<Tdm> tdm;
  std::unique_ptr<TFrmPlanilhaExecel> tela;
};

TEST_F(PlanilhaScreenTest, RefusalsAndEmptyPeriodsWriteNothing) {
  umEmpenhoEmMarco();
  const struct {
    const char* empresa;
    const char* mes;
    const char* inicio;
    const char* fim;
    const char* mensagem;
  } casos[] = {
      {"", " <Escolha o Mês>", "", "", "Escolha o Mês de Referência ou Informe um Período !"},
      {"", " <Escolha o Mês>", "01/03/2024", "", "Escolha o Mês de Referência ou Informe um Período !"},
      {"1 OR 1=1", "03 - Março", "", "", "O Código da Entidade Contábil (1 OR 1=1) deve ser numérico!"},
      {"2147483648", "03 - Março", "", "", "O Código da Entidade Contábil (2147483648) é grande demais: o maior possível é 2147483647!"},
      {"77", "03 - Março", "", "", "O Código da Entidade Contábil (77) não está cadastrado!"},
      {"", "04 - Abril", "", "", "Sem Dados para Exportar..."},
      {"2", "03 - Março", "", "", "Sem Dados para Exportar..."},
  };
  // Entity 2 exists but has no movement, so the last case reaches the empty-data message rather
  // than the not-registered one.
  dm->Conexao.execute(QStringLiteral("INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO) VALUES (2, 'CAMARA MUNICIPAL', 2)"));
  for (const auto& c : casos) {
    // Cleared per case so that texts() holds only the messages of this click.
    pessoa.clear();
    tela->edEmpresa->setText(QString::fromUtf8(c.empresa));
    tela->cbMesRef->setEditText(QString::fromUtf8(c.mes));
    tela->evDataIni->setText(QString::fromUtf8(c.inicio));
    tela->evDataFim->setText(QString::fromUtf8(c.fim));
    // Created inside the loop so it captures only the statements of this click.
    testing::StatementLog log;
    tela->BitPlanilhaClick();
    EXPECT_EQ(pessoa.texts(), QStringList{QString::fromUtf8(c.mensagem)}) << c.mensagem;
    // A refused code reads no movement: at most the entity is looked up.
    if (!QString::fromUtf8(c.mensagem).startsWith(u"Sem Dados")) {
      // A refused code reads no movement: the injection text and 2147483648, one past the largest
      // int, are stopped before any movement table is queried.
      EXPECT_LE(log.statements.size(), 1) << c.mensagem;
      EXPECT_EQ(log.naming(QStringLiteral("TABEMPRESA")), log.statements) << c.mensagem;
    }
  }
  EXPECT_TRUE(arquivos().isEmpty());
  EXPECT_TRUE(entregues.isEmpty());
}

TEST_F(PlanilhaScreenTest, ARunWritesTheWorkbookAndHandsItOver) {
  umEmpenhoEmMarco();
  // The selected month must reach the seeded March row, since this run expects a workbook.
  EXPECT_EQ(tela->mexer, QStringLiteral("2024"));
  tela->cbMesRef->setCurrentIndex(2);
  QList<bool> botao, aviso;
  // The first sample is taken while the workbook is being written, which shows the button off and
  // the warning shown at that moment.
  pessoa.aoProcessar = [&] {
    botao << tela->BitPlanilha->isEnabled();
    aviso << tela->lblAtencao->isVisible();
  };
  tela->BitPlanilhaClick();
  ASSERT_FALSE(tela->ultimaPlanilha.isEmpty());
  EXPECT_TRUE(tela->ultimaPlanilha.endsWith(QLatin1String(".xlsx")));
  EXPECT_TRUE(QFile::exists(tela->ultimaPlanilha));
  EXPECT_EQ(entregues, QStringList{tela->ultimaPlanilha});
  EXPECT_EQ(pessoa.texts(),
            QStringList{QStringLiteral("Fim da Exportação!, Salve o Arquivo.\n") + tela->ultimaPlanilha});
  ASSERT_FALSE(botao.isEmpty());
  EXPECT_EQ(botao.first(), false) << "the button is off while the workbook is written";
  EXPECT_EQ(aviso.first(), true);
  EXPECT_TRUE(tela->BitPlanilha->isEnabled());
  EXPECT_FALSE(tela->lblAtencao->isVisible());
  // Only the final name remains, so the temporary used while saving did not survive the run.
  EXPECT_EQ(arquivos(), QStringList{QFileInfo(tela->ultimaPlanilha).fileName()}) << "nothing half-written is left";
}

// A run whose program was killed while it saved left its hidden temporary beside a name of
// its own time: the next run removes it. A save still going on in a live program, and a
// killed save of another kind of file, stay.
TEST_F(PlanilhaScreenTest, TheNextRunRemovesWhatAKilledSaveLeft) {
  umEmpenhoEmMarco();
  ASSERT_TRUE(QDir().mkpath(tela->pastaSaida));
  // The child exits at once and is reaped, giving the id of a process that has ended.
  const pid_t filho = ::fork();
  if (filho == 0) ::_exit(0);
  ASSERT_GT(filho, 0);
  ::waitpid(filho, nullptr, 0);
  // Our own naming, with the process swapped.
  const auto temporario = [&](const QString& nome, qint64 pid) {
    QStringList partes = QFileInfo(files::temporaryBeside(tela->pastaSaida, nome)).fileName().split(u'-');
    partes[partes.size() - 2] = QString::number(pid);
    return partes.join(u'-');
  };
  const QString morto = temporario(QStringLiteral("Planilha_Despesas_20240301_101010_001.xlsx"), filho);
  // The parent of the test process stays alive throughout, so this stands for a save still going
  // on in a live program.
  const QString vivo = temporario(QStringLiteral("Planilha_Despesas_20240301_101010_002.xlsx"), ::getppid());
  // Same dead process but not a workbook name; the cleanup must leave it alone.
  const QString outro = temporario(QStringLiteral("Lei4320.txt"), filho);
  for (const QString& nome : {morto, vivo, outro}) {
    QFile f(QDir(tela->pastaSaida).filePath(nome));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  }
  tela->cbMesRef->setCurrentIndex(2);
  tela->BitPlanilhaClick();
  ASSERT_FALSE(tela->ultimaPlanilha.isEmpty());
  QStringList esperados{QFileInfo(tela->ultimaPlanilha).fileName(), vivo, outro};
  // Sorted to match the name order of entryList; morto is the one entry expected to be gone.
  esperados.sort();
  EXPECT_EQ(arquivos(), esperados);
}

TEST(PlanilhaScreenEntry, TheMenuEntryOpensTheScreen) {
  ScreenRegistry telas;
  registraTelas(telas);
  // The menu key PLANILHA1 must be registered with a dialog factory.
  const ScreenRegistry::DialogFactory cria = telas.dialogo(QStringLiteral("PLANILHA1"));
  ASSERT_TRUE(cria);
  std::unique_ptr<QDialog> tela(cria(nullptr));
  EXPECT_NE(dynamic_cast<TFrmPlanilhaExecel*>(tela.get()), nullptr);
}

}  // namespace
}  // namespace murav::exports::spreadsheet
