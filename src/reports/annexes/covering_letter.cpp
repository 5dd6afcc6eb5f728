/*
 * Builds and fills the TC-18 covering letter. The whole letter is a single summary band with fixed
 * positions, so it prints once and needs no data source. `prepara` checks the month first and then
 * the typed date, and it throws `Error` before setting any text. Once both pass, it writes the
 * number, the place and date, the addressee block and the month, and it hides the letterhead parts
 * when `CheckBox1` is set. `preencheCabecalho` then fills the signature from the company's second
 * signatory.
 */
#include "reports/annexes/covering_letter.h"

#include "platform/text/formats.h"
#include "platform/report/display_format.h"
#include "platform/value/errors.h"
#include "reports/annexes/annex_chooser.h"
#include "reports/frame/annex_layout.h"

namespace murav::reports {

using namespace report;

namespace {

// The letterhead's parts: left out on letterhead paper.
const QStringList kTimbre{QStringLiteral("Estado"), QStringLiteral("Tribunal"), QStringLiteral("Nome"),
                          QStringLiteral("Anexo"),  QStringLiteral("Pagina"),   QStringLiteral("Titulo"),
                          QStringLiteral("MesRef")};

// Sets the font on the copy it receives and returns that copy.
Component texto(Component c, double tamanho, bool negrito = false) {
  c.withFont(QStringLiteral("Arial"), tamanho).bold(negrito);
  return c;
}

// The empty data source name and empty column list mean there are no detail rows. Everything is in
// the 200-high "Carta" band.
ReportLayout layoutOficio() {
  ReportLayout l = layoutDoAnexo(QStringLiteral("relatorio"), QStringLiteral("Anexo TC-18 - Ofício de Encaminhamento"),
                                 Paper::Letter, Orientation::Portrait, QString());
  const double w = larguraUtil(l.page);
  cabecalhoDoAnexo(l, QStringLiteral("ANEXO TC-18"), QString(), {});
  const double m = 15;  // the letter's side margins inside the page's
  Band& b = l.setSummary(200, QStringLiteral("Carta"));
  b.add(texto(label(QStringLiteral("ppLabel5"), QString()), 12).at(m, 5, w - 2 * m, 6).alignRight());
  Component titulo = texto(label(QStringLiteral("Tit2"), QString()), 12, true);
  titulo.font.underline = true;
  b.add(titulo.at(m, 18, w - 2 * m, 6));
  // Growing memos stretch downward for long text, such as a multi-line addressee block.
  b.add(texto(memoText(QStringLiteral("ppMemo3"), QString()), 10).at(m, 28, w - 2 * m, 20).growing());
  b.add(texto(label(QStringLiteral("lblAssunto"), QStringLiteral("ASSUNTO: Encaminha Relatórios,")), 12, true)
            .at(m, 52, w - 2 * m, 6));
  b.add(texto(memoText(QStringLiteral("ppMemo4"), QStringLiteral("          Senhor Inspetor")), 10)
            .at(m, 64, w - 2 * m, 5));
  b.add(texto(memoText(QStringLiteral("ppMemo2"), QString()), 10).at(m, 74, w - 2 * m, 12).growing());
  b.add(texto(memoText(QStringLiteral("ppMemo1"),
                       QStringLiteral("          Sem mais para o momento, aproveito a oportunidade para renovar votos "
                                      "de estima e elevada admiração, colocando-nos a disposição para quaisquer "
                                      "esclarecimentos que se façam necessários.")),
              10)
            .at(m, 90, w - 2 * m, 12)
            .growing());
  b.add(texto(label(QStringLiteral("lblAtenciosamente"), QStringLiteral("Atenciosamente,")), 12)
            .at(0, 115, w, 6)
            .alignCenter());
  b.add(texto(label(QStringLiteral("nome2"), QString()), 14, true).at(0, 140, w, 7).alignCenter());
  b.add(texto(label(QStringLiteral("cargo2"), QString()), 10, true).at(0, 147, w, 5).alignCenter());
  rodapeDoAnexo(l);
  return l;
}

}  // namespace

Tdm_Anexo_Oficio::Tdm_Anexo_Oficio() : TdmRelatorio(QStringLiteral("FrmAnexo_Oficio"), Referencia::Mes) {
  relatorio.setLayout(layoutOficio());
}

void Tdm_Anexo_Oficio::prepara(const EmpresaRelatorio& empresa) {
  // The letter names the month it sends: without one it is not printed.
  if (tag < 1 || tag > 12)
    throw Error(QStringLiteral("Escolha o Mês de Referência do ofício de encaminhamento."));
  // An unparseable date stops the printing, and the message quotes the text as it was typed.
  const QDate data = dataDigitada(MaskEdit1);
  if (!data.isValid()) throw Error(QStringLiteral("Data do ofício inválida: %1").arg(MaskEdit1));
  mes = text::nomeDoMes(tag);
  relatorio.setText(u"Tit2", QStringLiteral("Ofício GP Nº ") + oficio);
  relatorio.setText(u"ppLabel5", empresa.cidade.trimmed() + QStringLiteral(", ") +
                                     formatDateTime(u"dddddd", QDateTime(data, QTime())));
  relatorio.setText(u"ppMemo3", Memo1);
  relatorio.setText(u"ppMemo2",
                    QStringLiteral("          Em atenção a resolução TC nº 04/93, estamos encaminhando os Relatórios da "
                                   "Gestão Orçamentária e Financeira referentes ao mês de ") +
                        cbMesRef.mid(5, 15) + QStringLiteral(" do ano em curso."));
  // When `CheckBox1` is true, all seven letterhead parts are hidden. When it is false, they all
  // show.
  for (const QString& parte : kTimbre) relatorio.setVisible(parte, !CheckBox1);
}

void Tdm_Anexo_Oficio::preencheCabecalho(const EmpresaRelatorio& empresa) {
  // The shared header fields are filled first. The letter's own signature fields are set after
  // that.
  TdmRelatorio::preencheCabecalho(empresa);
  // Only the second signatory signs the letter.
  relatorio.setText(u"nome2", empresa.assinantes[1].nome);
  relatorio.setText(u"cargo2", empresa.assinantes[1].cargo);
}

}  // namespace murav::reports
