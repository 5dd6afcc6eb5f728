#pragma once

#include "reports/frame/annex_layout.h"

// The page the regional tables share: on letter paper, the state, the court and the entity
// at the left, the table's title with the reference month and the page number at the right,
// column titles in boxes and detail lines with the columns ruled apart.
namespace murav::reports::regional {

// A new table layout with its page header; its detail band is added by the caller.
report::ReportLayout layoutDaTabela(const QString& legenda, report::Orientation orientacao, const QString& titulo,
                                    const QList<Coluna>& colunas, const QString& fonte);

// The detail band of `altura` that grows with its memos, the columns ruled apart, and a
// summary band that closes the last line.
report::Band& detalheDaTabela(report::ReportLayout& layout, const QList<Coluna>& colunas, double altura = 5);

// A field of the detail under its column, in 8 pt: text left (growing when `memo`), amounts
// right-aligned in "#,0.00;-#,0.00".
report::Component campoDaTabela(const QString& campo, const Coluna& coluna, bool memo = false);

// Times New Roman, as the regional layouts were drawn.
report::Component emTimes(report::Component c, double pontos, bool negrito = false);

}  // namespace murav::reports::regional
