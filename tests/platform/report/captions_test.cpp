// Captions checked to fit their boxes and keep clear of their strips.

#include "platform/report/captions.h"

#include <gtest/gtest.h>

namespace murav::report {
namespace {

QString s(const char* text) { return QString::fromUtf8(text); }

enum class Frame { Strip, Unfilled, Ruled };

// A band with a shaded strip of captions 100 mm wide (or a frame, unfilled, or one parted
// into two cells by a rule at 50 mm) and one caption.
ReportLayout withCaption(const Component& caption, Frame frame) {
  ReportLayout l;
  l.name = s("Faixas");
  Band& h = l.setPageHeader(30);
  h.add(frame == Frame::Strip ? shape(s("Faixa"), ShapeKind::Rectangle, QColor(192, 220, 192)).at(0, 0, 100, 9)
                              : shape(s("Faixa"), ShapeKind::Rectangle).at(0, 0, 100, 9));
  if (frame == Frame::Ruled) h.add(verticalLine(s("Divisa")).at(50, 0, 0.2, 9));
  h.add(caption);
  return l;
}

TEST(ReportCaptions, TheLayoutCheckFindsCaptionsWiderThanTheirBoxOrTouchingTheirStrip) {
  // "Saldo Disponível" in Arial 7.5 bold takes about 22 mm.
  const auto caption = [](const char* text, double left, double top, double width) {
    return label(s("lbl"), s(text)).withFont(s("Arial"), 7.5).bold().at(left, top, width, 4);
  };
  struct Case {
    const char* what;
    Component caption;
    Frame frame;
    int findings;
  };
  const Case cases[] = {
      {"right-aligned, 0.5 mm from the strip's right side", caption("Saldo Disponível", 60, 0.5, 39.5).alignRight(), Frame::Strip, 1},
      {"right-aligned, clear of the side", caption("Saldo Disponível", 60, 0.5, 38.5).alignRight(), Frame::Strip, 0},
      {"left-aligned, 0.5 mm from the strip's left side", caption("Saldo Disponível", 0.5, 0.5, 40), Frame::Strip, 1},
      {"centred in a box that reaches the side", caption("Saldo Disponível", 60, 0.5, 40).alignCenter(), Frame::Strip, 0},
      {"in a frame without fill", caption("Saldo Disponível", 60, 0.5, 39.5).alignRight(), Frame::Unfilled, 1},
      {"beside the strip, not in it", caption("Saldo Disponível", 100.2, 0.5, 30), Frame::Strip, 0},
      {"wider than its box, out of the strip", caption("Saldo Disponível", 0, 20, 15), Frame::Strip, 1},
      {"wider than its box and touching the side", caption("Saldo Disponível", 80, 0.5, 19.5).alignRight(), Frame::Strip, 2},
      {"a second line wider than the box", caption("Saldo\nDisponível Total", 0, 20, 18), Frame::Strip, 1},
      {"a label filled in by code", caption("", 0, 20, 1), Frame::Strip, 0},
      // A rule that parts the frame into cells is a side of the cell on either hand of it.
      {"right-aligned, 0.5 mm left of a rule in the frame", caption("Saldo Disponível", 20, 0.5, 29.5).alignRight(), Frame::Ruled, 1},
      {"left-aligned, 0.5 mm right of a rule in the frame", caption("Saldo Disponível", 50.5, 0.5, 30), Frame::Ruled, 1},
      {"right-aligned, clear of the rule", caption("Saldo Disponível", 20, 0.5, 28.5).alignRight(), Frame::Ruled, 0},
      {"under the frame the rule parts", caption("Saldo Disponível", 40, 20, 30), Frame::Ruled, 0},
  };
  for (const Case& c : cases) {
    const ReportLayout l = withCaption(c.caption, c.frame);
    const QStringList found = checkCaptionBoxes(l);
    EXPECT_EQ(found.size(), c.findings) << c.what << ": " << found.join(u'\n').toStdString();
    // The same caption in a sub-report is found as well.
    ReportLayout outer;
    outer.name = s("Principal");
    outer.setDetail(40).add(subreport(s("ppSub"), l).at(0, 0, 120, 40));
    EXPECT_EQ(checkCaptionBoxes(outer).size(), c.findings) << c.what << " (sub-report)";
  }
}

}  // namespace
}  // namespace murav::report
