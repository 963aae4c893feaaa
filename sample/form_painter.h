// Draws business forms, as a scanner would deliver them.
#pragma once

#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include <QImage>
#include <QPainter>

namespace tarnel::sample {

inline constexpr int kScanDpi = 300;

// The place of a title reaches this many pixels beyond its frame, whose corner so makes a
// registration point.
inline constexpr int kTitleMargin = 18;

// Where something was drawn, in pixels of the scan.
struct Place {
  int page = 0;
  QRect rect;
};

struct Form {
  std::vector<QImage> pages;            // bilevel, letter size
  std::map<std::string, Place> places;  // the entries by their labels, the titles by their texts
};

struct Letterhead {
  const char* company;
  const char* address;
  const char* formNumber;
};

// Each call draws below the one before. Needs a QGuiApplication, for the fonts.
class FormPainter {
 public:
  struct Entry {
    const char* label;
    const char* value;
    int share = 1;  // of the row's width
  };
  struct Column {
    const char* heading;
    int share = 1;
    Qt::Alignment alignment = Qt::AlignLeft;
  };
  struct Choice {
    const char* label;
    bool ticked = false;
  };

  FormPainter(const Letterhead& letterhead, int pageCount);

  void StartPage(const char* title);
  void Section(const char* heading);
  // Labelled boxes side by side, filled in with a typewriter. A value may have several lines.
  void Row(std::initializer_list<Entry> entries);
  // Ruled for `lines` lines, of which the first are filled in.
  void Table(std::initializer_list<Column> columns, int lines,
             std::initializer_list<std::vector<const char*>> rows);
  // One line below a table, at its right edge.
  void Sum(const char* label, const char* value);
  void Choices(std::initializer_list<Choice> choices);
  void SmallPrint(const char* text);
  void Signature(const char* label);

  Form Finish();

 private:
  void FinishPage();
  // Takes the next `height` of the page, from margin to margin.
  QRect Band(int height);
  void Text(const QRect& box, const QFont& font, int flags, const QString& text);
  void Remember(const char* name, const QRect& box);

  Letterhead letterhead_;
  int pageCount_;
  Form form_;
  QImage sheet_;
  QPainter painter_;  // in hundredths of an inch
  int top_ = 0;
};

}  // namespace tarnel::sample
