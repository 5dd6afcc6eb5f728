#include "exports/cop/ui/frm_cop.h"

#include "app/navigation.h"
#include "app/screens.h"
#include "core/database/location_codes.h"
#include "core/database/main_data_module.h"
#include "platform/ini/ini_file.h"
#include "support/file_bytes.h"
#include "support/installation.h"
#include "support/scripted_person.h"
#include "support/session_end.h"
#include "support/statement_log.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace murav::exports::cop {
namespace {

// A person whose window work can be scripted: what happens while the run keeps the window
// responsive.
class Pessoa : public testing::ScriptedPerson {
 public:
  std::function<void()> aoProcessar;
  void processEvents() override {
    if (aoProcessar) aoProcessar();
  }
};

class CopScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    escopo = std::make_unique<PersonScope>(pessoa);
    tdm = std::make_unique<Tdm>();
    tdm->DataModuleCreate();
    tela = std::make_unique<TfrmCOP>();
    tela->show();
    tela->edEmpresa->setText(QStringLiteral("1"));
    tela->edCaminho->setText(caminho());
  }
  void TearDown() override {
    tela.reset();
    tdm.reset();
    escopo.reset();
  }
  QString caminho() const { return inst.root() + QStringLiteral("/Lei4320.txt"); }
  QByteArray primeiroRegistro() const {
    QFile f(caminho());
    if (!f.open(QIODevice::ReadOnly)) return "<missing>";
    return f.readLine().left(9);
  }
  QString ini() const { return CaminhoSistema(QStringLiteral("D")) + QStringLiteral("COP4320.ini"); }

  testing::Installation inst;
  Pessoa pessoa;
  std::unique_ptr<PersonScope> escopo;
  std::unique_ptr<Tdm> tdm;
  std::unique_ptr<TfrmCOP> tela;
};

TEST_F(CopScreenTest, MissingChoicesAreRefusedBeforeAnythingIsWritten) {
  const struct {
    const char* empresa;
    const char* mes;
    const char* inicio;
    const char* fim;
    const char* mensagem;
  } casos[] = {
      {"  ", "03 - Março", "", "", "Escolha uma Entidade Antes de Continuar!"},
      {"1 OR 1=1", "03 - Março", "", "", "O Código da Entidade Contábil (1 OR 1=1) deve ser numérico!"},
      // A number the entity column cannot hold, and one of no entity, are told for what they are.
      {"99999999999", "03 - Março", "", "", "O Código da Entidade Contábil (99999999999) é grande demais: o maior possível é 2147483647!"},
      {"77", "03 - Março", "", "", "O Código da Entidade Contábil (77) não está cadastrado!"},
      {"1", " <Escolha o Mês>", "", "", "Escolha o Mês de Referência ou Informe um Período !"},
      {"1", " <Escolha o Mês>", "01/03/2024", "", "Escolha o Mês de Referência ou Informe um Período !"},
      {"1", "03 - Março", "31/02/2024", "10/03/2024", "Informe uma Data Válida no Formato dd/mm/aaaa!"},
      {"1", "03 - Março", "10/03/2024", "01/03/2024", "A Data Final é Anterior à Data Inicial!"},
  };
  for (const auto& c : casos) {
    pessoa.clear();
    tela->edEmpresa->setText(QString::fromUtf8(c.empresa));
    tela->cbMesRef->setEditText(QString::fromUtf8(c.mes));
    tela->evDataIni->setText(QString::fromUtf8(c.inicio));
    tela->evDataFim->setText(QString::fromUtf8(c.fim));
    testing::StatementLog log;
    tela->btnGeraArqClick();
    EXPECT_EQ(pessoa.texts(), QStringList{QString::fromUtf8(c.mensagem)}) << c.mensagem;
    // Nothing of the file's is read: at most the entity is looked up.
    EXPECT_LE(log.statements.size(), 1) << c.mensagem;
    EXPECT_EQ(log.naming(QStringLiteral("TABEMPRESA")), log.statements) << c.mensagem;
  }
  EXPECT_FALSE(QFile::exists(caminho()));
  EXPECT_FALSE(QFile::exists(ini()));
}

TEST_F(CopScreenTest, TheMonthGivesItsWholeMonthAndTwoDatesWinOverIt) {
  tela->mexer = QStringLiteral("2024");
  tela->cbMesRef->setEditText(QStringLiteral("02 - Fevereiro"));

  // The identification record carries the period's start and end months.
  tela->btnGeraArqClick();
  EXPECT_EQ(primeiroRegistro(), " 20240202");
  tela->evDataIni->setText(QStringLiteral("15/04/2024"));
  tela->btnGeraArqClick();
  EXPECT_EQ(primeiroRegistro(), " 20240202") << "one date alone does not make a period";
  tela->evDataFim->setText(QStringLiteral("20/05/2024"));
  tela->btnGeraArqClick();
  EXPECT_EQ(primeiroRegistro(), " 20240405");
}

// A run that fails says which action failed, in Portuguese, and gives the button back.
TEST_F(CopScreenTest, AFailedRunSaysWhatFailed) {
  tela->cbMesRef->setCurrentIndex(2);
  ASSERT_TRUE(QDir().mkpath(caminho()));  // a folder where the file should go: it cannot be put in place
  tela->btnGeraArqClick();
  ASSERT_EQ(pessoa.shown().size(), 1);
  EXPECT_TRUE(pessoa.shown()[0].text.startsWith(QStringLiteral("Não foi possível gerar o arquivo COP.\r\r")))
      << pessoa.shown()[0].text.toStdString();
  EXPECT_EQ(pessoa.shown()[0].icon, MessageIcon::Error);
  EXPECT_TRUE(tela->btnGeraArq->isEnabled());
  EXPECT_TRUE(QFileInfo(caminho()).isDir());
}

TEST_F(CopScreenTest, ARunShowsEverySectionAndIsRemembered) {
  tela->cbMesRef->setCurrentIndex(2);
  QList<bool> botao;
  QList<bool> fechou;
  pessoa.aoProcessar = [&] {
    botao << tela->btnGeraArq->isEnabled();
    if (fechou.isEmpty()) fechou << tela->close();
  };
  tela->btnGeraArqClick();
  ASSERT_FALSE(botao.isEmpty());
  EXPECT_FALSE(botao.contains(true)) << "the button stays off while the file is written";
  EXPECT_EQ(fechou, QList<bool>{false}) << "the screen is not closed under a run";
  EXPECT_TRUE(tela->isVisible());
  EXPECT_TRUE(tela->btnGeraArq->isEnabled());
  EXPECT_EQ(pessoa.texts(), QStringList{QStringLiteral("Arquivo Gerado Com Sucesso!\n") + caminho()});

  ASSERT_EQ(tela->lstStatus->topLevelItemCount(), 14);
  // The fresh books have the entity and nothing else: its identification row has a count,
  // an empty section shows nothing found without a count.
  const QTreeWidgetItem* ident = tela->lstStatus->topLevelItem(0);
  EXPECT_EQ(ident->text(0), QStringLiteral("Identificação da Entidade"));
  EXPECT_EQ(ident->text(1), QStringLiteral("1"));
  EXPECT_EQ(ident->text(2), QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
  EXPECT_EQ(ident->text(3), QStringLiteral("0"));
  EXPECT_EQ(ident->data(0, Qt::UserRole).toInt(), TfrmCOP::Gerado);
  const QTreeWidgetItem* receitas = tela->lstStatus->topLevelItem(1);
  EXPECT_EQ(receitas->text(0), QStringLiteral("R - Registro de Receitas"));
  EXPECT_EQ(receitas->text(1), QString());
  EXPECT_EQ(receitas->data(0, Qt::UserRole).toInt(), TfrmCOP::NadaEncontrado);
  EXPECT_EQ(tela->GTodos->value(), 0);

  tela->lblNome->setText(QStringLiteral("PREFEITURA"));
  tela->btnGeraArqClick();
  TfrmCOP outra;
  outra.show();
  EXPECT_EQ(outra.edEmpresa->text(), QStringLiteral("1"));
  EXPECT_EQ(outra.lblNome->text(), QStringLiteral("PREFEITURA"));
  EXPECT_EQ(outra.edCaminho->text(), caminho());
  EXPECT_EQ(outra.cbMesRef->currentText(), QStringLiteral(" <Escolha o Mês>"));
  EXPECT_EQ(ini::readString(ini(), QStringLiteral("COP"), QStringLiteral("REFERENCIA")), QStringLiteral("03 - Março"));
}

// "Cancelar" and the end of the session stop the run alike, with the last file as it was;
// only a cancel is told, since at the session's end nobody is there to read it.
TEST_F(CopScreenTest, ACancelOrTheSessionsEndLeavesTheLastFile) {
  tela->cbMesRef->setCurrentIndex(2);
  for (const bool sessao : {false, true}) {
    SCOPED_TRACE(sessao ? "the session ends" : "Cancelar");
    murav::testing::writeBytes(caminho(), "anterior");
    pessoa.clear();
    {
      murav::testing::SessionEnd fim;
      pessoa.aoProcessar = [&] {
        if (tela->lstStatus->topLevelItemCount() == 3) sessao ? fim.now() : tela->btnCancelar->click();
      };
      tela->btnGeraArqClick();
      pessoa.aoProcessar = {};
    }
    EXPECT_EQ(pessoa.texts(), sessao ? QStringList() : QStringList{QStringLiteral("Operação cancelada.")});
    EXPECT_EQ(murav::testing::readBytes(caminho()), "anterior");
    EXPECT_EQ(QDir(QFileInfo(caminho()).path()).entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral("Lei4320")),
              QStringList{QFileInfo(caminho()).fileName()});
    EXPECT_TRUE(tela->btnGeraArq->isEnabled());
    EXPECT_FALSE(tela->btnCancelar->isEnabled());
  }
}

// A file name that is not what the screen shows (a NUL, half a surrogate pair) is refused
// with a message naming the character's position; nothing is written.
TEST_F(CopScreenTest, AFileNameWithANulOrABrokenPairIsRefused) {
  tela->cbMesRef->setCurrentIndex(2);
  const QString pasta = QFileInfo(caminho()).path() + QStringLiteral("/b");
  for (const QString& nome : {pasta + QChar(u'\0') + QStringLiteral("tail.txt"), pasta + QChar(char16_t(0xDFFF))}) {
    pessoa.clear();
    tela->edCaminho->setText(nome);
    tela->btnGeraArqClick();
    ASSERT_EQ(pessoa.texts().size(), 1);
    EXPECT_TRUE(pessoa.texts()[0].contains(QStringLiteral("na posição %1").arg(pasta.size() + 1)))
        << pessoa.texts()[0].toStdString();
  }
  EXPECT_FALSE(QFileInfo::exists(pasta));
  EXPECT_FALSE(QFileInfo::exists(caminho()));
}

TEST(CopScreenEntry, TheHiddenMenuEntryOpensTheScreen) {
  ScreenRegistry telas;
  registraTelas(telas);
  const ScreenRegistry::MdiFactory cria = telas.mdi(QStringLiteral("LAYOUTCOP43201"));
  ASSERT_TRUE(cria);
  std::unique_ptr<QWidget> tela(cria());
  EXPECT_NE(dynamic_cast<TfrmCOP*>(tela.get()), nullptr);
}

}  // namespace
}  // namespace murav::exports::cop
