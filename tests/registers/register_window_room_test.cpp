// Its own program: the screen, made before the application object, has room for a wide
// window (the offscreen platform's own screen is 800 px wide, narrower than the managers'
// window as it is made).

#include "registers/ui/frm_papel_unidade.h"
#include "register_fixture.h"
#include "support/grid_cells.h"

#include <QApplication>
#include <QFile>
#include <QHeaderView>
#include <QScreen>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace murav {
namespace {

const QSize kTela(1600, 900);

[[maybe_unused]] const bool kScreen = [] {
  static QTemporaryDir dir;
  QFile config(dir.filePath(QStringLiteral("screen.json")));
  if (!config.open(QIODevice::WriteOnly)) return false;
  config.write(QStringLiteral(R"({"screens": [{"name": "tela", "x": 0, "y": 0, "width": %1, "height": %2,
                                   "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})")
                   .arg(kTela.width())
                   .arg(kTela.height())
                   .toUtf8());
  config.close();
  qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + config.fileName().toLocal8Bit());
  return true;
}();

// The managers' and the authorisers' windows, made 860 px wide, grow until their list shows
// every column's content whole when the screen has room for it: they used to add up the
// columns after they had been fitted into the list as made, so a long unit name stayed cut.
TEST(RegisterWindowRoom, TheManagersAndAuthorisersWindowsShowTheirListsWholeOnAScreenWithRoom) {
  ASSERT_EQ(QApplication::primaryScreen()->availableGeometry().size(), kTela);
  testing::RegisterTest t;
  QStringList linhas{
      "INSERT INTO TABUNIDADE (CODLO, PODER, NOME) VALUES ('0201001', '02', 'SECRETARIA MUNICIPAL DE "
      "DESENVOLVIMENTO ECONOMICO, TURISMO E CULTURA')",
      "INSERT INTO TABUNIDADE (CODLO, PODER, NOME) VALUES ('0205001', '02', 'FUNDO MUNICIPAL DE MANUTENCAO E "
      "DESENVOLVIMENTO DA EDUCACAO BASICA')",
      "INSERT INTO VELTO_AGENTEPOLITICO (CODIGO, CPF, NOME, TIPO) VALUES (0, '52998224725', 'MARIA APARECIDA "
      "JATOBA DOS SANTOS PEREIRA', '1')",
  };
  for (const char* tabela : {"VELTO_GESTOR", "VELTO_ORDENADOR"})
    for (const char* unidade : {"0201001", "0205001"})
      linhas << QStringLiteral("INSERT INTO %1 (CODIGO, CODIGO_AG, UNIDADE, DTINI) SELECT 0, CODIGO, '%2', "
                               "'2024-01-01' FROM VELTO_AGENTEPOLITICO")
                    .arg(QLatin1String(tabela), QLatin1String(unidade));
  t.books.run(linhas);

  const struct {
    const char* janela;
    std::function<TFrmPapelUnidade*()> cria;
  } janelas[] = {
      {"managers", [] { return new TFrmAgPoliticoGestorUnidade; }},
      {"authorisers", [] { return new TFrmAgPoliticoOrdenador; }},
  };
  for (const auto& j : janelas) {
    SCOPED_TRACE(j.janela);
    std::unique_ptr<TFrmPapelUnidade> frm(j.cria());
    frm->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frm.get()));
    QCoreApplication::processEvents();  // the list's columns follow the window's size
    QTableView* lista = frm->DBGrid1;
    ASSERT_EQ(lista->model()->rowCount(), 2);
    EXPECT_GT(frm->width(), 860) << "the list needs more than the window as made";
    EXPECT_TRUE(frm->screen()->availableGeometry().contains(frm->frameGeometry()));
    for (const QString& cortado : testing::cut(lista, lista->horizontalHeader()))
      ADD_FAILURE() << "cut in a window " << frm->width() << " px wide: " << cortado.toStdString();
  }
}

}  // namespace
}  // namespace murav
