/*
 * Paints forms page by page onto one reused sheet and collects them as bilevel images. StartPage
 * must come first; after it, the drawing calls take their strips from Band, which moves top_ down
 * the page, so the order of calls is the order on paper. The painter works in hundredths of an
 * inch and is scaled to scan pixels. Remember notes where titles, row entries and sums were drawn,
 * in those pixels. StartPage and Finish both close the page before them through FinishPage.
 */
#include "sample/form_painter.h"

#include <algorithm>

#include <QPainterPath>

namespace tarnel::sample {
namespace {

// Lengths are hundredths of an inch.
constexpr QSize kLetter(850, 1100);
// Pixels to a hundredth of an inch: 300 / 100 = 3. The division is whole, so the resolution must
// stay a multiple of 100.
constexpr int kScale = kScanDpi / 100;
constexpr int kMargin = 60;
constexpr int kPadding = 6;
constexpr int kGap = 16;
constexpr int kLine = 19;   // of typing
constexpr int kLabel = 17;  // the top of a box
constexpr int kTableLine = 26;

QFont Font(const char* family, int size, QFont::Weight weight = QFont::Normal) {
  QFont font(family);
  // Set in pixels, so the size counts in the painter's units and is scaled with them: 14 becomes
  // 42 pixels on the scan. A point size would depend on the resolution of the image instead.
  font.setPixelSize(size);
  font.setWeight(weight);
  font.setHintingPreference(QFont::PreferNoHinting);
  return font;
}

QFont Printed(int size) { return Font("sans-serif", size); }
QFont Bold(int size) { return Font("sans-serif", size, QFont::Bold); }
QFont Typed() { return Font("monospace", 14); }

QRect Padded(const QRect& box) { return box.adjusted(kPadding, 0, -kPadding, 0); }

// Cuts a band into one box for each part, by the parts' shares.
std::vector<QRect> Divide(const QRect& band, const auto& parts) {
  int total = 0;
  for (const auto& part : parts) total += part.share;
  // No parts, or only shares of zero, would otherwise divide by zero below.
  if (total == 0) return {};
  std::vector<QRect> boxes;
  int taken = 0;
  for (const auto& part : parts) {
    // Edges come from the running total, so rounding leaves no gap or overlap. Three equal shares
    // of 730 start at 0, 243 and 486 and are 243, 243 and 244 wide.
    const int left = band.width() * taken / total;
    taken += part.share;
    boxes.emplace_back(band.x() + left, band.y(), band.width() * taken / total - left,
                       band.height());
  }
  return boxes;
}

}  // namespace

// The letterhead's strings are kept as pointers and must outlive the painter. Since sheet_ is
// declared before painter_, the painter is destroyed first, as its paint device has to outlast it.
FormPainter::FormPainter(const Letterhead& letterhead, int pageCount)
    : letterhead_(letterhead),
      pageCount_(pageCount),
      sheet_(kLetter * kScale, QImage::Format_RGB32) {}

void FormPainter::StartPage(const char* title) {
  FinishPage();
  sheet_.fill(Qt::white);
  painter_.begin(&sheet_);
  // Needed on every page, since begin() resets the painter, its transform included.
  painter_.scale(kScale, kScale);
  top_ = kMargin;

  const QRect head = Band(56);
  const QRect emblem(head.topLeft(), QSize(46, 46));
  painter_.fillRect(emblem, Qt::black);
  painter_.setPen(Qt::white);
  Text(emblem, Font("serif", 34, QFont::Bold), Qt::AlignCenter, QChar(letterhead_.company[0]));
  painter_.setPen(QPen(Qt::black, 1));
  Text(head.adjusted(58, 2, 0, 0), Bold(18), Qt::AlignTop, letterhead_.company);
  Text(head.adjusted(58, 29, 0, 0), Printed(10), Qt::AlignTop, letterhead_.address);

  const QRect titleBox(head.x() + head.width() - 250, head.y(), 250, 46);
  painter_.drawRect(titleBox);
  Text(titleBox, Bold(20), Qt::AlignCenter, title);
  // Widened by 18 / 3 = 6 units, which Remember turns back into 18 pixels.
  Remember(title, titleBox + QMargins(1, 1, 1, 1) * (kTitleMargin / kScale));
  painter_.fillRect(Band(3), Qt::black);
}

void FormPainter::Section(const char* heading) {
  top_ += kGap;
  const QRect band = Band(22);
  painter_.fillRect(band, Qt::black);
  painter_.drawRect(band);
  // Saved so that the black pen returns for the boxes drawn next.
  painter_.save();
  painter_.setPen(Qt::white);
  Text(Padded(band), Bold(12), Qt::AlignVCenter, heading);
  painter_.restore();
}

void FormPainter::Row(std::initializer_list<Entry> entries) {
  qsizetype breaks = 0;
  for (const Entry& entry : entries) breaks = std::max(breaks, QString(entry.value).count('\n'));
  // The entry with the most lines sets the height for the whole row: three lines take 17 + 3 * 19
  // + 2 * 6 = 86.
  const QRect band = Band(kLabel + static_cast<int>(breaks + 1) * kLine + 2 * kPadding);
  const Entry* entry = entries.begin();
  for (const QRect& box : Divide(band, entries)) {
    painter_.drawRect(box);
    Text(Padded(box).adjusted(0, 3, 0, 0), Printed(10), Qt::AlignTop, entry->label);
    const QRect writing = box.adjusted(kPadding, kLabel + 2, -kPadding, -4);
    Text(Padded(writing).adjusted(0, 3, 0, 0), Typed(), Qt::AlignTop, entry->value);
    // Remembers the area for the typing, without the label or the frame. Divide returns one box
    // for each entry, so the pointer advances in step with the boxes.
    Remember(entry++->label, writing);
  }
}

void FormPainter::Table(std::initializer_list<Column> columns, int lines,
                        std::initializer_list<std::vector<const char*>> rows) {
  const auto line = [&](const QFont& font, const std::vector<const char*>& cells) {
    size_t index = 0;
    for (const QRect& cell : Divide(Band(kTableLine), columns)) {
      painter_.drawRect(cell);
      const Qt::Alignment alignment = columns.begin()[index].alignment | Qt::AlignVCenter;
      // A row may have fewer cells than there are columns; the rest are ruled but left blank.
      if (index < cells.size()) Text(Padded(cell), font, alignment.toInt(), cells[index]);
      ++index;
    }
  };
  std::vector<const char*> headings;
  for (const Column& column : columns) headings.push_back(column.heading);
  line(Bold(10), headings);
  for (const std::vector<const char*>& row : rows) line(Typed(), row);
  // Fills up to the number of lines asked for. More rows than that are still all drawn.
  for (int empty = static_cast<int>(rows.size()); empty < lines; ++empty) line(Typed(), {});
}

void FormPainter::Sum(const char* label, const char* value) {
  const QRect band = Band(kTableLine + 4);
  // Starts at 730 * 5 / 6 = 608, just where a table's last column starts if it has 2 of 12 shares.
  const QRect box = band.adjusted(band.width() * 5 / 6, 0, 0, 0);
  painter_.drawRect(box);
  Text(Padded(band.adjusted(0, 0, -box.width(), 0)), Bold(11), Qt::AlignRight | Qt::AlignVCenter,
       label);
  Text(Padded(box), Typed(), Qt::AlignRight | Qt::AlignVCenter, value);
  Remember(label, box.adjusted(3, 3, -3, -3));
}

void FormPainter::Choices(std::initializer_list<Choice> choices) {
  const QRect band = Band(36);
  painter_.drawRect(band);
  // There must be at least one choice. Four of them stand 730 / 4 = 182 apart.
  const int width = band.width() / static_cast<int>(choices.size());
  QRect box(band.x() + 2 * kPadding, band.y() + 11, 14, 14);
  for (const Choice& choice : choices) {
    painter_.drawRect(box);
    if (choice.ticked) Text(box, Bold(13), Qt::AlignCenter | Qt::TextDontClip, "X");
    Text({box.right() + 8, band.y(), width, band.height()}, Printed(11), Qt::AlignVCenter,
         choice.label);
    box.translate(width, 0);
  }
}

void FormPainter::SmallPrint(const char* text) {
  top_ += kPadding * 2;
  const QFont font = Font("serif", 10);
  constexpr int kFlags = Qt::AlignJustify | Qt::TextWordWrap;
  // A band of height 0 gives the position and width to wrap in without using up any of the page.
  const int height = QFontMetrics(font).boundingRect(Band(0), kFlags, text).height();
  Text(Band(height), font, kFlags | Qt::TextDontClip, text);
}

void FormPainter::Signature(const char* label) {
  const QRect band = Band(80);
  const QPoint start = band.bottomLeft() - QPoint(0, kLabel);
  painter_.drawLine(start, start + QPoint(320, 0));
  Text(band, Printed(10), Qt::AlignBottom, label);

  QPainterPath stroke(start + QPoint(20, -6));
  // Each height draws one loop of the pen and moves 17 to the right. Eleven of them end 20 + 187 =
  // 207 along the line of 320.
  for (const int height : {42, 14, 19, 11, 33, 12, 16, 38, 13, 18, 9}) {
    const QPointF at = stroke.currentPosition();
    stroke.cubicTo(at + QPointF(26, -height), at + QPointF(-6, -height), at + QPointF(9, -2));
    stroke.quadTo(at + QPointF(12, 3), at + QPointF(17, 0));
  }
  painter_.strokePath(stroke, QPen(Qt::black, 1.4, Qt::SolidLine, Qt::RoundCap));
}

Form FormPainter::Finish() {
  FinishPage();
  // Empties the painter's own form, so this is called once, at the end.
  return std::move(form_);
}

void FormPainter::FinishPage() {
  // Nothing is open before the first page.
  if (!painter_.isActive()) return;
  // The foot has a fixed place, from 1040 down, whatever was drawn; the content of a page has to
  // end above it.
  top_ = kLetter.height() - kMargin;
  painter_.fillRect(Band(1), Qt::black);
  const QRect foot = Band(20);
  Text(foot, Printed(9), Qt::AlignVCenter, letterhead_.formNumber);
  Text(foot, Printed(9), Qt::AlignVCenter | Qt::AlignRight,
       QString("Page %1 of %2").arg(form_.pages.size() + 1).arg(pageCount_));
  painter_.end();
  // Converted into an image of its own, so the next page can reuse the sheet. A threshold gives
  // solid black and white without dither patterns.
  form_.pages.push_back(sheet_.convertToFormat(QImage::Format_Mono, Qt::ThresholdDither));
}

QRect FormPainter::Band(int height) {
  const QRect band(kMargin, top_, kLetter.width() - 2 * kMargin, height);
  top_ += height;
  return band;
}

void FormPainter::Text(const QRect& box, const QFont& font, int flags, const QString& text) {
  painter_.setFont(font);
  painter_.drawText(box, flags, text);
}

void FormPainter::Remember(const char* name, const QRect& box) {
  // The first place under a name stays: a label repeated on a later page does not replace it. The
  // current page is not in the list yet, hence the + 1.
  form_.places.try_emplace(
      name, Place{static_cast<int>(form_.pages.size()) + 1, painter_.transform().mapRect(box)});
}

}  // namespace tarnel::sample
