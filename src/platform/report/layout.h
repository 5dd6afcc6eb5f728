#pragma once

#include "platform/value/value.h"

#include <QColor>
#include <QImage>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

// The description of a banded report: page, bands, groups and the components in them. A
// report is built from this description in code, or read from a template file that holds the
// same description (template_format.h). Lengths are millimetres, font sizes points.
namespace murav::report {

struct ReportLayout;

// A box relative to the top-left corner of its band (inside a sub-report, of the sub-report).
struct RectMm {
  double left = 0;
  double top = 0;
  double width = 0;
  double height = 0;
  bool operator==(const RectMm&) const = default;
};

// Family names are those the layouts were drawn with ("Times New Roman", "Arial", "Draft
// 10cpi"); fonts.h maps them to the fonts this machine has.
struct FontSpec {
  QString family = QStringLiteral("Arial");
  double size = 10;
  bool bold = false;
  bool italic = false;
  bool underline = false;
  bool operator==(const FontSpec&) const = default;
};

enum class ComponentKind {
  Label,           // fixed text, settable from code
  DataField,       // one field of the current row, with a display format
  Memo,            // text of a field or fixed text, word-wrapped
  RichText,        // HTML (Qt's subset) of a field or fixed
  Image,           // a picture given in code or held in a field
  Line,            // along the top edge (horizontal) or the left edge (vertical) of its box
  Shape,           // rectangle, rounded rectangle or ellipse; a shaded strip is a filled rectangle
  SystemVariable,  // page number, page count, "N de M", print date and time
  Calc,            // sum or count of a field over a group or the whole report
  Variable,        // a value a calculation handler sets
  Subreport,       // another layout, printed on its own data source
};

enum class Align { Left, Center, Right };
enum class ShapeKind { Rectangle, RoundRect, Ellipse };
enum class SystemVariableKind { PageNumber, PageCount, PageSet, Date, Time, DateTime };
enum class CalcKind { Sum, Count };
// When a variable's handler runs: once for every row read, or each time its band prints.
enum class CalcWhen { EachRow, BandPrint };

// Holds a sub-report's layout and copies it with its owner.
class NestedLayout {
 public:
  NestedLayout();
  explicit NestedLayout(ReportLayout layout);
  NestedLayout(const NestedLayout& other);
  NestedLayout& operator=(const NestedLayout& other);
  NestedLayout(NestedLayout&&) noexcept;
  NestedLayout& operator=(NestedLayout&&) noexcept;
  ~NestedLayout();

  ReportLayout* get() const { return layout_.get(); }
  explicit operator bool() const { return bool(layout_); }

 private:
  std::unique_ptr<ReportLayout> layout_;
};

struct Component {
  ComponentKind kind = ComponentKind::Label;
  QString name;
  RectMm rect;
  bool visible = true;
  FontSpec font;
  QColor color = QColor(Qt::black);  // text, line or outline colour
  Align align = Align::Left;

  QString text;    // label, fixed memo or rich text, the prefix of a system variable
  QString field;   // data field, memo, rich text, image, calc (a count ignores it)
  QString source;  // a data field read from the current row of another data source
  QString format;  // display format of numbers and dates
  bool blankWhenZero = false;
  bool grow = false;             // memo, rich text: the band grows to hold the whole text
  bool stretchWithBand = false;  // line, shape: reaches the bottom of a band that grew
  // The component of the same band above this one: this one moves down as far as that one
  // grew (a history under a name that wrapped). Empty: it keeps its place.
  QString below;

  SystemVariableKind systemVariable = SystemVariableKind::PageNumber;
  CalcKind calc = CalcKind::Sum;
  QString resetGroup;  // calc: the group that restarts it; empty: the band's own group, or the report
  QString handler;     // variable: the calculation handler's name
  CalcWhen calcWhen = CalcWhen::EachRow;
  Value value;         // variable: what its handler last set

  ShapeKind shape = ShapeKind::Rectangle;
  QColor brush;        // fill of a shape; invalid: none
  double penWidth = 0.75;  // points; 0: no outline
  bool vertical = false;   // line
  QImage image;
  bool keepAspect = true;  // image
  // An amount box whose column cannot carry the widest amount of the books: the widest
  // value it can ("99999.99"), and why ("a percentage"). Empty: the books' widest.
  QString widest;
  QString widestReason;

  NestedLayout subreport;

  // Chained setters, so that a layout reads as a list of components.
  Component& at(double left, double top, double width, double height);
  Component& withFont(const QString& family, double size);
  Component& bold(bool on = true);
  Component& italic(bool on = true);
  Component& alignRight();
  Component& alignCenter();
  Component& withFormat(const QString& mask);
  Component& blankZero(bool on = true);
  Component& growing(bool on = true);
  Component& stretching(bool on = true);
  Component& under(const QString& growingComponent);
  Component& filled(const QColor& fill);
  Component& hidden();
  Component& resetOn(const QString& group);
  Component& calculatedWhen(CalcWhen when);
  Component& fromSource(const QString& dataSource);
  Component& holdsAtMost(const QString& widestValue, const QString& reason);
};

Component label(const QString& name, const QString& text);
Component dataField(const QString& name, const QString& field, const QString& format = {});
Component memo(const QString& name, const QString& field);
Component memoText(const QString& name, const QString& text);
Component richText(const QString& name, const QString& field);
Component richTextHtml(const QString& name, const QString& html);
Component image(const QString& name, const QImage& picture);
Component imageField(const QString& name, const QString& field);
Component horizontalLine(const QString& name);
Component verticalLine(const QString& name);
Component shape(const QString& name, ShapeKind kind, const QColor& fill = {});
// The prefix is printed before the value: systemVariable("pag", PageSet, "Página ") prints
// "Página 3 de 12".
Component systemVariable(const QString& name, SystemVariableKind kind, const QString& prefix = {});
Component sum(const QString& name, const QString& field, const QString& format = {});
Component count(const QString& name);
Component variable(const QString& name, const QString& handler, const QString& format = {});
Component subreport(const QString& name, ReportLayout layout);

struct Band {
  QString name;
  double height = 0;
  bool visible = true;
  QString beforePrint;  // handler run each time the band is about to print
  bool newPage = false; // summary: starts on a new page
  std::vector<Component> components;

  // The stored component; the reference holds until the next add.
  Component& add(Component component);
};

struct Group {
  QString name;
  QString field;       // a new group starts when this field's value changes...
  QString expression;  // ...or, when no field is given, the value this calculation handler sets
  bool newPage = false;
  // Moves to the next page rather than split; a group longer than a page, or one with only
  // headers above it on its page, starts where it is and breaks.
  bool keepTogether = false;
  bool reprintHeader = true;  // repeat the header on the pages the group continues on
  std::optional<Band> header;
  std::optional<Band> footer;

  Band& setHeader(double height, const QString& name = {});
  Band& setFooter(double height, const QString& name = {});
};

enum class Paper { A4, Letter };
enum class Orientation { Portrait, Landscape };

struct PageSetup {
  Paper paper = Paper::A4;
  Orientation orientation = Orientation::Portrait;
  double marginLeft = 6.35;
  double marginTop = 6.35;
  double marginRight = 6.35;
  double marginBottom = 6.35;
  bool operator==(const PageSetup&) const = default;
};

// What an empty main data source prints: one blank page; the report without detail lines
// (titles, page header and footer, summary); or a message, alone or in the blank report.
enum class NoData { BlankPage, BlankReport, Message, BlankReportWithMessage };

struct ReportLayout {
  QString name;
  // The report's title as a person reads it ("Relatório de Erros da Exportação SAGRES"):
  // the preview's caption, the PDF's title and the name offered when the pages are saved.
  QString caption;
  PageSetup page;
  // The data source the detail band runs over, by the name it is bound under; empty: the
  // report prints its bands once, without rows.
  QString dataSource;
  NoData noData = NoData::BlankPage;
  QString noDataMessage = QStringLiteral("Nenhum registro encontrado.");
  QString beforePrint;  // handler run once before the report prints
  // Lays the report out twice so that the page count is known; also implied by a page-count
  // system variable anywhere in the layout.
  bool twoPass = false;

  std::optional<Band> title;
  std::optional<Band> pageHeader;
  std::optional<Band> detail;
  std::optional<Band> pageFooter;
  std::optional<Band> summary;
  std::vector<Group> groups;  // outermost first

  Band& setTitle(double height, const QString& name = {});
  Band& setPageHeader(double height, const QString& name = {});
  Band& setDetail(double height, const QString& name = {});
  Band& setPageFooter(double height, const QString& name = {});
  Band& setSummary(double height, const QString& name = {});
  // The group breaks on `field`; groups nest in the order they are added.
  Group& addGroup(const QString& name, const QString& field);
};

// Calls `visit(band, group)` for every band of the layout in print order (title, page
// header, group headers, detail, group footers, summary, page footer); `group` is the
// band's group or null. Sub-reports are not entered.
void forEachBand(ReportLayout& layout, const std::function<void(Band&, Group*)>& visit);
void forEachBand(const ReportLayout& layout, const std::function<void(const Band&, const Group*)>& visit);

// Calls `visit` for the layout and then for every sub-report's layout, depth first.
void forEachLayout(ReportLayout& layout, const std::function<void(ReportLayout&)>& visit);
void forEachLayout(const ReportLayout& layout, const std::function<void(const ReportLayout&)>& visit);

}  // namespace murav::report
