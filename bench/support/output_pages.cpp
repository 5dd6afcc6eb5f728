/*
 * Builds the output floor of a PDF report. paintPages draws plain listing pages with Qt's PDF
 * writer, and documentOutput reads a report's PDF back into pages, faces and images: PdfObjects
 * locates each "N 0 obj" and yields its text and inflated stream, and each page's content stream
 * is walked to count texts and Tj runs per face and the images drawn. paintDocument redraws those
 * counts in the same faces, using as many distinct characters as the report drew, and draws the
 * same images, so the writer embeds subsets and images of similar size. floorEmbedsTheSame paints
 * the floor, reads it back and compares the two descriptions.
 */
#include "support/output_pages.h"

#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QHash>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <cstdio>
#include <map>

namespace murav::bench {

int paintPages(const QString& path, int pages) {
  QPdfWriter pdf(path);
  pdf.setPageSize(QPageSize(QPageSize::A4));
  pdf.setResolution(300);
  QPainter p(&pdf);
  const int width = pdf.width(), height = pdf.height();
  const int line = height / 52;
  QFont font(QStringLiteral("Arial"));
  font.setPixelSize(line * 7 / 10);
  p.setFont(font);
  for (int page = 0; page < pages; ++page) {
    if (page > 0) pdf.newPage();
    p.drawRect(0, 0, width - 1, line * 3);
    p.drawText(line, line * 2, QStringLiteral("PREFEITURA MUNICIPAL DE EXEMPLO - DEMONSTRATIVO MENSAL"));
    for (int l = 0; l < 45; ++l) {
      const int y = line * (5 + l);
      // Order numbers run on across pages: the third page's first line is order 90.
      p.drawText(line, y, QStringLiteral("%1  Pagamento da ordem %2 ao fornecedor de material de consumo")
                               .arg(l + 1, 3)
                               .arg(page * 45 + l));
      // %L1 uses the locale's separators; amounts are drawn 12 line heights from the right edge.
      p.drawText(width - line * 12, y, QStringLiteral("%L1").arg(1234.56 + l, 0, 'f', 2));
    }
    p.drawText(line, height - line, QStringLiteral("Página %1 de %2").arg(page + 1).arg(pages));
  }
  // Ending the painter finishes the file. The count returned is simply the pages asked for.
  p.end();
  return pages;
}

}  // namespace murav::bench

namespace murav::bench {
namespace {

void warn(const QString& text) { std::fprintf(stderr, "%s\n", text.toUtf8().constData()); }

// The objects of a PDF written by Qt's PDF writer: "N 0 obj" starting a line.
class PdfObjects {
 public:
  explicit PdfObjects(const QByteArray& pdf) : pdf_(pdf) {
    // Each " 0 obj" is walked back over its digits and kept only when they start a line; the
    // offset stored is just past " 0 obj". A later object with the same number replaces the
    // earlier offset.
    for (qsizetype at = 0; (at = pdf_.indexOf(" 0 obj", at)) >= 0; at += 6) {
      qsizetype start = at;
      while (start > 0 && pdf_[start - 1] >= '0' && pdf_[start - 1] <= '9') --start;
      // Skips a match with no digits before it or whose digits follow anything but a newline;
      // digits at the very start of the file count as a line start.
      if (start == at || (start > 0 && pdf_[start - 1] != '\n')) continue;
      offsets_.insert(pdf_.mid(start, at - start).toInt(), at + 6);
    }
  }

  // The object's own text (its dictionary, or its value), up to its stream or its end.
  QByteArray text(int number) const {
    const qsizetype at = offsets_.value(number, -1);
    if (at < 0) return {};
    qsizetype end = pdf_.indexOf("endobj", at);
    const qsizetype stream = pdf_.indexOf("stream", at);
    // The text ends at whichever comes first, the object's "stream" keyword or its "endobj"; an
    // unknown number or no end at all gives empty.
    if (stream >= 0 && (end < 0 || stream < end)) end = stream;
    return end < 0 ? QByteArray() : pdf_.mid(at, end - at);
  }

  // The bytes of the object's stream as they are stored; empty when it has none.
  QByteArray rawStream(int number) const {
    const qsizetype at = offsets_.value(number, -1);
    if (at < 0) return {};
    const qsizetype stream = pdf_.indexOf("stream", at);
    const qsizetype objEnd = pdf_.indexOf("endobj", at);
    // A "stream" found only after this object's "endobj" belongs to a later object.
    if (stream < 0 || (objEnd >= 0 && objEnd < stream)) return {};
    qsizetype data = stream + 6;
    // The data starts after the end of line that follows "stream", CRLF or LF.
    if (pdf_.mid(data, 2) == "\r\n") data += 2;
    else if (data < pdf_.size() && pdf_[data] == '\n') ++data;
    // The stream's length, direct or in an object of its own; else up to "endstream".
    const QByteArray dict = text(number);
    static const QRegularExpression length(QStringLiteral("/Length (\\d+)( 0 R)?"));
    const auto m = length.match(QString::fromLatin1(dict));
    qsizetype size = -1;
    if (m.hasMatch()) {
      bool ok = false;
      // With " 0 R" the length is a reference: group 1 is the number of the object whose text
      // holds it. "/Length 42 0 R" reads object 42; "/Length 812" gives 812.
      size = m.capturedLength(2) > 0 ? text(m.captured(1).toInt()).trimmed().toLongLong(&ok) : m.captured(1).toLongLong(&ok);
      if (!ok) size = -1;
    }
    // A length that cannot be read, or that runs past the file, falls back to every byte up to
    // "endstream".
    if (size < 0 || data + size > pdf_.size()) {
      const qsizetype end = pdf_.indexOf("endstream", data);
      if (end < 0) return {};
      size = end - data;
    }
    return pdf_.mid(data, size);
  }

  // The object's stream, inflated; empty when absent or not a compressed stream.
  QByteArray stream(int number, quint32 sizeHint = 0) const {
    QByteArray deflated = rawStream(number);
    if (deflated.isEmpty()) return {};
    // qUncompress wants the size first; it is only a guess to start from.
    const quint32 guess = sizeHint > 0 ? sizeHint : quint32(deflated.size()) * 8;
    // qUncompress expects the expected size as 4 big-endian bytes ahead of the zlib data. Without
    // a hint, eight times the stored size is used: 1000 stored bytes lead with 8000.
    const char size[4] = {char(guess >> 24), char(guess >> 16), char(guess >> 8), char(guess)};
    deflated.prepend(size, 4);
    return qUncompress(deflated);
  }

 private:
  // A reference: a PdfObjects must not outlive the bytes it was built from.
  const QByteArray& pdf_;
  QHash<int, qsizetype> offsets_;
};

// The "/Name N 0 R" entries of a resource dictionary's sub-dictionary (/Font, /XObject).
QHash<QByteArray, int> resourceEntries(const QByteArray& resources, const QByteArray& kind) {
  QHash<QByteArray, int> entries;
  const qsizetype at = resources.indexOf(kind + " <<");
  if (at < 0) return entries;
  const qsizetype end = resources.indexOf(">>", at);
  static const QRegularExpression entry(QStringLiteral("/(\\S+)\\s+(\\d+) 0 R"));
  // Reads between "<kind> <<" and the first ">>" after it: "/Font << /F1 5 0 R /F2 7 0 R >>" gives
  // {F1: 5, F2: 7}. A missing kind gives no entries.
  const QString inside = QString::fromLatin1(resources.mid(at + kind.size() + 3, end - at - kind.size() - 3));
  for (auto it = entry.globalMatch(inside); it.hasNext();) {
    const auto m = it.next();
    entries.insert(m.captured(1).toLatin1(), m.captured(2).toInt());
  }
  return entries;
}

int numberAfter(const QByteArray& dict, const char* key) {
  const QRegularExpression re(QStringLiteral("%1 (\\d+)").arg(QLatin1String(key)));
  const auto m = re.match(QString::fromLatin1(dict));
  // The first number after the key and a space, or -1: "/SMask 9 0 R" gives 9 for "/SMask".
  return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// The family, weight and slant Qt is asked for to draw in the face a PDF names by its
// PostScript name ("LiberationSans-BoldItalic": the installed family whose name without
// spaces is "LiberationSans", bold, italic).
void resolveFace(DocumentFace& face) {
  const qsizetype dash = face.name.indexOf(u'-');
  const QString base = dash < 0 ? face.name : face.name.left(dash);
  const QString style = dash < 0 ? QString() : face.name.mid(dash + 1);
  face.bold = style.contains(QLatin1String("Bold"));
  face.italic = style.contains(QLatin1String("Italic")) || style.contains(QLatin1String("Oblique"));
  // Without a dash the whole name is the family, neither bold nor italic. The base stays the
  // family when no installed family matches it.
  face.family = base;
  for (const QString& family : QFontDatabase::families())
    if (QString(family).remove(u' ').compare(base, Qt::CaseInsensitive) == 0) {
      face.family = family;
      break;
    }
  QFont font(face.family);
  font.setBold(face.bold);
  font.setItalic(face.italic);
  const QFontInfo info(font);
  // QFontInfo reports what Qt actually matched. Any difference in family, weight or slant is only
  // warned about; the face keeps what was asked.
  if (info.family() != face.family || info.bold() != face.bold || info.italic() != face.italic)
    warn(QStringLiteral("output floor: the face %1 resolves to %2 %3 (bold %4, italic %5)")
             .arg(face.name, info.family(), info.styleName())
             .arg(info.bold())
             .arg(info.italic()));
}

// An image of the size and alpha the PDF's image object says, its pixels decoded from the
// object's own JPEG and soft mask when they are that; otherwise a mid-grey image, half
// transparent where the PDF's has a mask, so that the writer still encodes an image and a
// mask of that size.
DocumentImage readImage(const PdfObjects& objects, int number) {
  const QByteArray dict = objects.text(number);
  DocumentImage image;
  image.width = numberAfter(dict, "/Width");
  image.height = numberAfter(dict, "/Height");
  const int mask = numberAfter(dict, "/SMask");
  image.alpha = mask >= 0;
  // A missing width or height (numberAfter's -1) returns an image without pixels, which
  // documentOutput later counts as not understood.
  if (image.width <= 0 || image.height <= 0) return image;
  QImage pixels;
  // Only DCT images, whose stored bytes are the JPEG itself, are decoded; a decoded size that
  // disagrees with the dictionary falls back to grey.
  if (dict.contains("/DCTDecode")) pixels = QImage::fromData(objects.rawStream(number), "JPEG");
  if (pixels.size() != QSize(image.width, image.height)) {
    pixels = QImage(image.width, image.height, QImage::Format_RGB32);
    pixels.fill(QColor(128, 128, 128));
  }
  if (image.alpha) {
    pixels = pixels.convertToFormat(QImage::Format_ARGB32);
    // The mask is inflated with width × height as its size hint, one byte per pixel. A short or
    // unreadable mask becomes a uniform alpha of 128.
    const QByteArray alpha = objects.stream(mask, quint32(image.width) * quint32(image.height));
    if (alpha.size() >= qsizetype(image.width) * image.height) {
      pixels.setAlphaChannel(QImage(reinterpret_cast<const uchar*>(alpha.constData()), image.width, image.height,
                                    image.width, QImage::Format_Grayscale8));
    } else {
      QImage half(image.width, image.height, QImage::Format_Grayscale8);
      half.fill(128);
      pixels.setAlphaChannel(half);
    }
  }
  image.pixels = pixels;
  return image;
}

}  // namespace

DocumentOutput documentOutput(const QString& pdfPath) {
  DocumentOutput document;
  QFile file(pdfPath);
  if (!file.open(QIODevice::ReadOnly)) {
    warn(QStringLiteral("output floor: %1 cannot be read; its floor draws nothing").arg(pdfPath));
    // An unreadable file gives a document with no pages, from which paintDocument draws nothing.
    return document;
  }
  const QByteArray pdf = file.readAll();
  const PdfObjects objects(pdf);
  // Falls to false on any font or image name the page's resources do not resolve; every face and
  // image is then dropped below.
  bool understood = true;
  QHash<int, int> faceOf;   // font object -> index in document.faces
  QHash<int, int> imageOf;  // image object -> index in document.images
  // Kept in step with document.faces: entry i holds the distinct hex strings drawn in face i.
  QList<QSet<QByteArray>> glyphsOf;
  // Each page object names its contents: "/Type /Page" ... "/Contents N 0 R", then its
  // resources: "/Resources N 0 R".
  static const QRegularExpression page(
      QStringLiteral("/Type /Page\\s[^>]*?/Contents (\\d+) 0 R(?:[^>]*?/Resources (\\d+) 0 R)?"));
  static const QRegularExpression fontSet(QStringLiteral("/(\\S+)\\s+\\S+\\s+Tf"));
  static const QRegularExpression draw(QStringLiteral("/(\\S+)\\s+Do$"));
  static const QRegularExpression baseFont(QStringLiteral("/BaseFont /(\\S+)"));
  // The whole file is scanned as Latin-1 for page dictionaries, in file order. "[^>]" keeps both
  // references inside the page's own dictionary.
  for (auto it = page.globalMatch(QString::fromLatin1(pdf)); it.hasNext();) {
    const auto m = it.next();
    const QByteArray content = objects.stream(m.captured(1).toInt());
    const QByteArray resources = m.capturedLength(2) > 0 ? objects.text(m.captured(2).toInt()) : QByteArray();
    const QHash<QByteArray, int> fonts = resourceEntries(resources, "/Font");
    const QHash<QByteArray, int> xobjects = resourceEntries(resources, "/XObject");
    PageTexts t;
    std::map<int, FaceShare> shares;
    int face = -1;
    bool textStarted = false;
    // The content is split into lines, and each operator is matched on a line of its own.
    for (const QByteArray& line : content.split('\n')) {
      if (line == "BT") {
        ++t.texts;
        textStarted = true;
      } else if (line.endsWith(" Tj")) {
        // t.glyphs counts every Tj line, even one drawn before any face is set. Per face, only the
        // first Tj after a BT counts as a text, so a text object of three runs is one text and
        // three runs.
        ++t.glyphs;
        if (face < 0) continue;
        FaceShare& share = shares[face];
        share.face = face;
        ++share.glyphs;
        if (textStarted) ++share.texts;
        textStarted = false;
        const qsizetype open = line.indexOf('<'), close = line.indexOf('>');
        // The hex string between '<' and '>' is kept whole as one key of the face's set.
        if (open >= 0 && close > open) glyphsOf[face].insert(line.mid(open + 1, close - open - 1));
      }
      // A Tf names a resource font. Its object becomes a face, named from /BaseFont, the first
      // time it is seen.
      if (line.contains(" Tf")) {
        const auto f = fontSet.match(QString::fromLatin1(line));
        const int object = f.hasMatch() ? fonts.value(f.captured(1).toLatin1(), -1) : -1;
        if (object < 0) {
          understood = false;
          face = -1;
          continue;
        }
        if (!faceOf.contains(object)) {
          const auto name = baseFont.match(QString::fromLatin1(objects.text(object)));
          if (!name.hasMatch()) {
            understood = false;
            face = -1;
            continue;
          }
          DocumentFace found;
          found.name = name.captured(1);
          // A subset's name carries a six-letter tag: "QSAAAA+LiberationSans".
          if (found.name.size() > 7 && found.name[6] == u'+') found.name = found.name.mid(7);
          faceOf.insert(object, int(document.faces.size()));
          document.faces.append(found);
          glyphsOf.append(QSet<QByteArray>());
        }
        // Until the next Tf, each Tj counts for this face.
        face = faceOf.value(object);
      } else if (line.endsWith(" Do")) {
        const auto d = draw.match(QString::fromLatin1(line));
        const int object = d.hasMatch() ? xobjects.value(d.captured(1).toLatin1(), -1) : -1;
        if (object < 0) {
          understood = false;
          continue;
        }
        if (!objects.text(object).contains("/Subtype /Image")) continue;
        if (!imageOf.contains(object)) {
          imageOf.insert(object, int(document.images.size()));
          document.images.append(readImage(objects, object));
        }
        // The page lists an image's index once per drawing. Form XObjects are skipped, and an
        // image object is decoded only on its first use.
        t.images.append(imageOf.value(object));
      }
    }
    // shares is a std::map, so the page's faces come in face index order.
    for (const auto& [f, share] : shares) t.faces.append(share);
    document.pages.append(t);
  }
  if (document.pages.isEmpty()) warn(QStringLiteral("output floor: no page of %1 could be read; its floor draws nothing").arg(pdfPath));
  // Images whose size could not be read also count as not understood.
  for (const DocumentImage& image : document.images)
    if (image.width <= 0 || image.height <= 0) understood = false;
  if (!understood) {
    warn(QStringLiteral("output floor: the faces or images of %1 could not be read; its floor draws "
                        "its texts in one face and no image")
             .arg(pdfPath));
    document.faces.clear();
    document.images.clear();
    // The pages keep their text and run counts, so paintDocument still draws every text, in its
    // plain face.
    for (PageTexts& t : document.pages) {
      t.faces.clear();
      t.images.clear();
    }
    return document;
  }
  // Distinct glyph counts and Qt families are settled only for a document understood in full.
  for (qsizetype f = 0; f < document.faces.size(); ++f) {
    document.faces[f].distinctGlyphs = int(glyphsOf[f].size());
    resolveFace(document.faces[f]);
  }
  return document;
}

// Counts how many times each image is drawn over all pages. Faces are sorted and images keep their
// index order, so two documents describe alike when they embed the same faces with the same glyph
// counts, and the same image sizes, masks and drawing counts in the same order.
QString describeOutput(const DocumentOutput& document) {
  QStringList faces, images;
  for (const DocumentFace& face : document.faces)
    faces << QStringLiteral("%1 (%2 glyphs)").arg(face.name).arg(face.distinctGlyphs);
  QList<int> drawings(document.images.size(), 0);
  for (const PageTexts& t : document.pages)
    for (const int i : t.images) ++drawings[i];
  for (qsizetype i = 0; i < document.images.size(); ++i)
    images << QStringLiteral("%1x%2%3 drawn %4x")
                  .arg(document.images[i].width)
                  .arg(document.images[i].height)
                  .arg(document.images[i].alpha ? QStringLiteral(" with mask") : QString())
                  .arg(drawings[i]);
  faces.sort();
  return QStringLiteral("faces: %1; images: %2")
      .arg(faces.isEmpty() ? QStringLiteral("-") : faces.join(QStringLiteral(", ")),
           images.isEmpty() ? QStringLiteral("-") : images.join(QStringLiteral(", ")));
}

int paintDocument(const QString& path, const DocumentOutput& document) {
  // Characters that each draw a glyph of their own; a face's texts use as many distinct ones
  // as the report's use of it, so that the writer embeds subsets of the same size.
  static const QString alphabet = QStringLiteral(
      "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789abcdefghijklmnopqrstuvwxyz.,-/()%: "
      "ÁÉÍÓÚÂÊÔÃÕÇÀáéíóúâêôãõçàªº$+=*&;!?[]#@_<>'\"|{}~^`°§");
  // The sample for pages with no known face: a fixed line repeated 8 times, drawn in plain Arial.
  static const QString oneFace =
      QStringLiteral("PREFEITURA MUNICIPAL DE EXEMPLO MATERIAL DE CONSUMO 3.3.90.30.00 1.234.567,89 ").repeated(8);
  QPdfWriter pdf(path);
  pdf.setPageSize(QPageSize(QPageSize::A4));
  pdf.setResolution(300);
  QPainter p(&pdf);
  const int width = pdf.width(), height = pdf.height();
  QFont plain(QStringLiteral("Arial"));
  plain.setPixelSize(height / 80);
  QList<QFont> fonts;
  QStringList samples;
  for (const DocumentFace& face : document.faces) {
    QFont font(face.family);
    font.setBold(face.bold);
    font.setItalic(face.italic);
    font.setPixelSize(height / 80);
    fonts.append(font);
    const QString used = alphabet.left(std::max(face.distinctGlyphs, 1));
    // Each face's sample repeats the first distinctGlyphs characters of the alphabet (at least
    // one) until it is longer than oneFace; a face of 5 glyphs draws "ABCDE" over and over.
    samples.append(used.repeated(int(oneFace.size() / used.size()) + 2));
  }
  // Where each face's next text starts in its sample: its texts go round all its characters.
  QList<int> next(document.faces.size(), 0);
  for (qsizetype page = 0; page < document.pages.size(); ++page) {
    if (page > 0) pdf.newPage();
    const PageTexts& t = document.pages[page];
    // Each image where it would not hide the texts' cost: a plain drawing of its pixels.
    for (qsizetype i = 0; i < t.images.size(); ++i) p.drawImage(QPointF(0, 0), document.images[t.images[i]].pixels);
    // Four texts a line, as a listing's columns.
    const int lines = (std::max(t.texts, 1) + 3) / 4;
    // Rows are spread evenly down the page: 10 texts make (10 + 3) / 4 = 3 rows, a step of height
    // / 4, and rows at 1, 2 and 3 steps.
    const int step = height / (lines + 1);
    int at = 0;
    const auto texts = [&](const QFont& font, const QString& sample, int& start, int cycle, int count, int glyphs) {
      p.setFont(font);
      for (int i = 0; i < count; ++i, ++at) {
        // `glyphs` characters are shared among `count` texts as evenly as division allows: 10 over
        // 3 gives lengths 4, 3, 3. `start` moves through the sample modulo `cycle`, so successive
        // texts begin at different characters, and `at` carries placement on from one face to the
        // next.
        const int length = glyphs / count + (i < glyphs % count ? 1 : 0);
        p.drawText(QPointF(width / 4.0 * (at % 4), step * (at / 4 + 1)), sample.mid(start, length));
        start = (start + length) % cycle;
      }
    };
    if (t.faces.isEmpty()) {
      int start = 0;
      // A page without faces draws all its texts in plain with a cycle of 1, so each one starts at
      // the first character of oneFace.
      if (t.texts > 0) texts(plain, oneFace, start, 1, t.texts, t.glyphs);
    } else {
      // Each face continues from its own start in `next`, which carries over between pages, so its
      // characters keep cycling page after page.
      for (const FaceShare& share : t.faces)
        if (share.texts > 0)
          texts(fonts[share.face], samples[share.face], next[share.face],
                std::max(document.faces[share.face].distinctGlyphs, 1), share.texts, share.glyphs);
    }
  }
  p.end();
  // The document's page count, which may be zero.
  return int(document.pages.size());
}

bool floorEmbedsTheSame(const DocumentOutput& document, const QString& scratchPdf) {
  // The floor is painted to the scratch path and read back. The report's description is always
  // printed, the floor's only when it differs; true means the two descriptions are equal.
  paintDocument(scratchPdf, document);
  const QString report = describeOutput(document), floor = describeOutput(documentOutput(scratchPdf));
  warn(QStringLiteral("output floor: the report's PDF embeds %1").arg(report));
  if (report == floor) return true;
  warn(QStringLiteral("output floor: ITS OWN PDF EMBEDS OTHERS: %1").arg(floor));
  return false;
}

}  // namespace murav::bench
