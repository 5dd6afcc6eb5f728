#pragma once

#include "platform/report/layout.h"

#include <QString>
#include <QStringList>

// The pieces the court's annexes share on paper: the header with the state, the court, the
// entity, the annex label, the reference and the title over a shaded strip of column
// captions; the signature block; the supplier's footer line.
namespace murav::reports {

// The printable width of a page, in millimetres.
double larguraUtil(const report::PageSetup& pagina);

// A new annex layout: its name, the title a person reads (the preview's caption, the PDF's
// title), its page, the data source of its rows; an empty source still prints the headers,
// the totals and the signatures.
report::ReportLayout layoutDoAnexo(const QString& nome, const QString& legenda, report::Paper papel,
                                   report::Orientation orientacao, const QString& fonte);

// A column of the annex: its caption lines in the shaded strip and where it stands.
struct Coluna {
  QStringList titulo;
  double esquerda = 0;
  double largura = 0;
  bool valor = false;  // amounts: caption and figures right-aligned
};

// A caption over several columns of the strip, a group's ("Despesa Paga" over "No Mês" and
// "Até o Mês"): its text, the first and the last column it spans, and the strip's line it is
// on. Over amounts it is centred on its columns; over texts it starts where they start.
struct TituloDeGrupo {
  QString texto;
  int primeira = 0;
  int ultima = 0;
  int linha = 0;
};

// The picture at the top left of every report header: MURAV's own emblem (a stylised
// public building in a ring), square, `lado` millimetres wide. The texts beside it start
// at kAposEmblema.
report::Component emblema(const QString& nome, double esquerda, double topo, double lado = 16);
constexpr double kAposEmblema = 18;

// "ESTADO DA PARAÍBA" for "PB"; the code itself when unknown.
QString nomeDoEstado(const QString& uf);

// Sets the page and the header band: state (label `Estado`), "TRIBUNAL DE CONTAS", the
// entity (`Nome`), the annex label at the top right, the reference (`MesRef`) centred, the
// title (`Titulo`), the page number and the column captions with the captions of their
// groups. Returns the header band.
report::Band& cabecalhoDoAnexo(report::ReportLayout& layout, const QString& anexo, const QString& titulo,
                               const QList<Coluna>& colunas, const QList<TituloDeGrupo>& grupos = {});

// The shaded strip of column captions from `topo`, as wide as the page, with the captions of
// the columns' groups; returns its bottom. Each caption keeps clear of the strip's sides.
double faixaDeTitulos(report::Band& banda, double topo, const QList<Coluna>& colunas, double largura,
                      const QString& prefixo = QStringLiteral("Titulo"), const QList<TituloDeGrupo>& grupos = {});

// A detail field under its column: text left, amounts right-aligned in "#,0.00;-#,0.00".
report::Component campoDaColuna(const QString& nome, const QString& campo, const Coluna& coluna, double topo = 0.5);

// Three signatures side by side from `topo`: `nome2`/`cargo2`, `nome3`/`cargo3`,
// `nome1`/`cargo1`, each under an underline. Returns the bottom.
double assinaturas(report::Band& banda, double topo, double largura);
// City over the long date at the left (`cidade`, `nomedata`), then two signatures,
// `nome2`/`cargo2` and `nome1`/`cargo1`. Returns the bottom.
double localDataEAssinaturas(report::Band& banda, double topo, double largura);

// Amount fields of one line, one per column from `primeira`, right-aligned, blank when
// zero where the annex says so (a null amount always prints blank): "db" + field name.
void valoresNaLinha(report::Band& banda, double topo, const QList<Coluna>& colunas, int primeira,
                    const QStringList& campos, bool brancoSeZero = true);
// Sums of the fields on one line, under their columns, reset by the group (none: the
// whole report): "sum" + group + field name.
void somasNaLinha(report::Band& banda, double topo, const QList<Coluna>& colunas, int primeira,
                  const QStringList& campos, const QString& grupo = {},
                  const QString& formato = QStringLiteral("#,0.00;-#,0.00"));
// A bold caption in 8 pt.
report::Component rotulo(const QString& nome, const QString& texto, double esquerda, double topo, double largura);

// The lines the court's resolution-147 annexes add to the header: "ANEXO TC-147" under the
// annex label, and the resolution under it.
void linhasDaResolucao147(report::Band& cabecalho, double largura);

// The footer every annex carries: the software's line.
void rodapeDoAnexo(report::ReportLayout& layout);

}  // namespace murav::reports
