/*
 * A fake RunScreen for tests: its getters return the public fields set before a run, and each
 * notification from the run is appended to a list or counted, so a test can check what was shown
 * and in what order. The fields start at the class comment's March choices, and janeiro() switches
 * the month fields.
 */
#pragma once

#include "submission/sagres_run.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <utility>

namespace murav::submission::testing {

// The screen as the run sees it: the choices of a March run for entity 1 and its court
// unit, and a record of everything the run showed.
class TelaDeTeste : public RunScreen {
 public:
  // mes is a zero-based month index (2 is March), so it must stay in step with mesTxt.
  int mes = 2;
  QString mesTxt = QStringLiteral("03 - Março");
  QString emp = QStringLiteral("1");
  QString uni = QStringLiteral("201001");
  QString cam;
  bool iniciais = false;
  bool elenco = false;

  QStringList focos;
  QStringList rotulos;
  QList<int> grades;
  QList<bool> execucao;
  QList<bool> botaoErros;
  int relatorios = 0;
  int ajudas = 0;
  QList<StatusRow> linhas;
  // Called each time the run yields through processaEventos, so a test can act mid-run; when
  // empty, yielding does nothing.
  std::function<void()> aoProcessar;
  QList<bool> ocupacao;
  // Each pair is (feitos, total), kept in call order.
  QList<std::pair<int, int>> progressos;

  // A January run, which sends the registers whole.
  void janeiro() {
    mes = 0;
    mesTxt = QStringLiteral("01 - Janeiro");
    iniciais = true;
  }

  int mesIndex() const override { return mes; }
  QString mesTexto() const override { return mesTxt; }
  QString empresa() const override { return emp; }
  QString unidade() const override { return uni; }
  QString caminho() const override { return cam; }
  bool naoExportarIniciais() const override { return iniciais; }
  bool exportarElenco() const override { return elenco; }
  bool somentePrefeitura() const override { return false; }
  void foca(const QString& c) override { focos << c; }
  void rotulo(const QString& t) override { rotulos << t; }
  // Replaces rather than appends, so linhas holds only the latest list.
  void statusMudou(const QList<StatusRow>& l) override { linhas = l; }
  void mostraGradeErros(int p) override { grades << p; }
  void emExecucao(bool g) override { execucao << g; }
  void mostraBotaoErros(bool v) override { botaoErros << v; }
  void visualiza(report::Report&) override { ++relatorios; }
  void ajudaJaneiro() override { ++ajudas; }
  void processaEventos() override {
    if (aoProcessar) aoProcessar();
  }
  void ocupada(bool o) override { ocupacao << o; }
  void progresso(int feitos, int total) override { progressos.append({feitos, total}); }
};

}  // namespace murav::submission::testing
