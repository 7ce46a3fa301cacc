/*
 * Draws the program information window, whose pictures are painted by code rather than loaded. The
 * two Paint functions work in fixed drawing coordinates, scaled into the place they are given, and
 * leave the painter as they found it. paintEvent lays the backdrop, then the device, then the
 * frame's edge; the labels and the OK button are child widgets and so appear above all three.
 * Render changes only the version text and the frame, since the rest is fixed at construction.
 */
#include "ui/windows/info_window.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>

#include "ui/face/device_layout.h"
#include "ui/painting/device_fonts.h"
#include "ui/painting/qt_color.h"

namespace tempolaris::ui {
namespace {

const QColor kLabelRed(0xFF, 0x00, 0x00);
constexpr QPoint kTitlePos{88, 12};
constexpr QPoint kVersionPos{276, 20};
constexpr QPoint kFreewarePos{288, 92};
constexpr QPoint kContactPos{376, 168};
constexpr QRect kOkRect{544, 166, 51, 21};
constexpr int kLargePx = 32;
constexpr int kSmallPx = 13;
constexpr int kTitleGap = 6;

// Both places have the size of their drawings, so in this window the scale is 1.
constexpr QRect kBackdropRect{0, 0, 713, 214};
constexpr QRect kDeviceRect{0, 0, 145, 217};
// The drawing's own coordinates; it is scaled into its place.
constexpr QSizeF kBackdropDrawing{713, 214};
constexpr QSizeF kDeviceDrawing{145, 217};

constexpr int kDialTicks = 60;
constexpr int kDialHourEvery = 5;
constexpr int kBandLinePitch = 4;

// Maps the drawing's coordinates onto place, keeping or filling its shape.
void ScaleInto(QPainter& painter, const QRect& place, QSizeF drawing, bool keep_shape) {
  // A device drawing of 145 x 217 put into 290 x 217 gives factors 2 and 1; keeping the shape
  // takes 1 for both, and the right half stays empty.
  double sx = place.width() / drawing.width();
  double sy = place.height() / drawing.height();
  if (keep_shape) {
    sx = sy = qMin(sx, sy);
  }
  // Translated before scaling, so the offset counts in the place's own units. The caller must save
  // and restore the painter around this.
  painter.translate(place.topLeft());
  painter.scale(sx, sy);
}

}  // namespace

// Slate sky with a band of fine lines below and a faint dial at the right.
void PaintInfoBackdrop(QPainter& painter, const QRect& place) {
  painter.save();
  ScaleInto(painter, place, kBackdropDrawing, /*keep_shape=*/false);
  painter.setRenderHint(QPainter::Antialiasing);
  const QRectF all(QPointF(0, 0), kBackdropDrawing);

  QLinearGradient sky(all.topLeft(), all.bottomLeft());
  sky.setColorAt(0, QColor(0x4C, 0x57, 0x66));
  sky.setColorAt(1, QColor(0x26, 0x2C, 0x34));
  painter.fillRect(all, sky);

  painter.setPen(QPen(QColor(255, 255, 255, 18), 1));
  // The lines run from y 128 to 212, 22 in all, and start at x 150, just right of the device's
  // 145.
  for (double y = 128; y < all.height(); y += kBandLinePitch) {
    painter.drawLine(QPointF(150, y), QPointF(all.width(), y));
  }

  const QPointF centre(600, 62);
  constexpr double kRadius = 84;
  painter.setPen(QPen(QColor(255, 255, 255, 40), 1.5));
  painter.setBrush(Qt::NoBrush);
  // The ring has radius 90 around (600, 62), so it reaches from y -28 to 152: past the drawing's
  // top and down into the lines.
  painter.drawEllipse(centre, kRadius + 6, kRadius + 6);
  for (int i = 0; i < kDialTicks; ++i) {
    const double angle = qDegreesToRadians(i * 360.0 / kDialTicks);
    const double inner = i % kDialHourEvery == 0 ? kRadius - 12 : kRadius - 5;
    // Angle 0 points up and grows clockwise, as y runs downwards: tick 15 is at 90 degrees and
    // gives (1, 0), to the right.
    const QPointF dir(qSin(angle), -qCos(angle));
    painter.setPen(QPen(QColor(255, 255, 255, i % kDialHourEvery == 0 ? 70 : 35),
                        i % kDialHourEvery == 0 ? 2.5 : 1.0, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(centre + dir * inner, centre + dir * kRadius);
  }
  // Hands at eight o'clock, the time of the first tablet.
  painter.setPen(QPen(QColor(255, 255, 255, 60), 4, Qt::SolidLine, Qt::RoundCap));
  // Eight hours at 30 degrees are 240 degrees, whose sine is about -0.87 and whose negated cosine
  // is 0.5.
  painter.drawLine(centre, centre + QPointF(-0.87, 0.5) * 46);
  painter.setPen(QPen(QColor(255, 255, 255, 60), 2.5, Qt::SolidLine, Qt::RoundCap));
  painter.drawLine(centre, centre + QPointF(0, -1) * 70);
  painter.restore();
}

// The device from the front: wood frame, metal plate, lit LCD, keys and LEDs.
void PaintInfoDevice(QPainter& painter, const QRect& place) {
  painter.save();
  ScaleInto(painter, place, kDeviceDrawing, /*keep_shape=*/true);
  painter.setRenderHint(QPainter::Antialiasing);

  // Its shadow on the desk.
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(0, 0, 0, 70));
  // Painted first, so the wood frame, which ends at y 184, covers the upper part of the ellipse
  // and only its lower rim shows.
  painter.drawEllipse(QRectF(14, 180, 124, 14));

  const QRectF frame(6, 60, 133, 124);
  QLinearGradient wood(frame.topLeft(), frame.bottomRight());
  wood.setColorAt(0, QColor(0x7A, 0x18, 0x10));
  wood.setColorAt(1, QColor(0x3E, 0x04, 0x02));
  painter.setBrush(wood);
  painter.setPen(QPen(QColor(0x2A, 0x00, 0x00), 1));
  painter.drawRoundedRect(frame, 8, 8);

  // The plate spans (13, 67) to (132, 177). The LCD, keys and arrows are placed from its edges, so
  // they move with it.
  const QRectF plate = frame.adjusted(7, 7, -7, -7);
  QLinearGradient metal(plate.topLeft(), plate.bottomLeft());
  metal.setColorAt(0, QColor(0x9A, 0xA8, 0xBA));
  metal.setColorAt(1, QColor(0x6A, 0x79, 0x8C));
  painter.setBrush(metal);
  painter.setPen(QPen(QColor(0x3A, 0x40, 0x49), 1));
  painter.drawRoundedRect(plate, 3, 3);

  const QRectF lcd(plate.left() + 6, plate.top() + 6, 72, 30);
  painter.setBrush(ToQColor(kLcdBkgColorsLit[kBkgColorGreen]));
  painter.setPen(QPen(QColor(0x20, 0x28, 0x20), 1.5));
  painter.drawRoundedRect(lcd, 2, 2);
  // Two rows of characters, drawn as the blocks of a dot-matrix LCD.
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(0x10, 0x30, 0x10));
  constexpr int kColumns = 12;
  constexpr int kRowCount = 2;
  constexpr bool kShown[kRowCount][kColumns] = {
      {false, true, true, false, true, true, false, false, true, true, true, true},
      {true, true, false, true, true, false, true, true, true, true, false, false}};
  for (int row = 0; row < kRowCount; ++row) {
    for (int col = 0; col < kColumns; ++col) {
      if (kShown[row][col]) {
        // Columns are 5.4 apart and blocks 4.2 wide. The twelfth ends at 4 + 11 * 5.4 + 4.2 =
        // 67.6, inside the LCD's width of 72.
        painter.drawRect(QRectF(lcd.left() + 4 + col * 5.4, lcd.top() + 5 + row * 11, 4.2, 8));
      }
    }
  }

  // The mode keys with their LEDs; the first one lit.
  for (int i = 0; i < 4; ++i) {
    // The keys start at x 108 and their LEDs are centred at 102, clear of the LCD, which ends at
    // 91.
    const QRectF key(plate.right() - 24, plate.top() + 6 + i * 24, 18, 16);
    painter.setBrush(QColor(0xD4, 0xD0, 0xC8));
    painter.setPen(QPen(QColor(0x40, 0x40, 0x40), 1));
    painter.drawRoundedRect(key, 2, 2);
    painter.setPen(Qt::NoPen);
    painter.setBrush(i == 0 ? QColor(0x30, 0xFF, 0x30) : QColor(0x20, 0x50, 0x20));
    painter.drawEllipse(QPointF(key.left() - 6, key.center().y()), 2.6, 2.6);
  }

  // The cursor keys as a cross of arrows.
  const QPointF cross(plate.left() + 24, plate.bottom() - 26);
  // Only the brush is set: the pen is still off from the last LED, so the arrows have no outline.
  painter.setBrush(QColor(0x30, 0x38, 0x44));
  constexpr double kArrow = 6;
  for (int quarter = 0; quarter < 4; ++quarter) {
    // Saved for each arrow, as the translation and rotation would otherwise add up from one to the
    // next.
    painter.save();
    painter.translate(cross);
    painter.rotate(quarter * 90.0);
    QPainterPath arrow;
    // The tip lies 15 above the centre and the base 9 above it; quarter turns give the other three
    // directions.
    arrow.moveTo(0, -15);
    arrow.lineTo(kArrow, -15 + kArrow);
    arrow.lineTo(-kArrow, -15 + kArrow);
    arrow.closeSubpath();
    painter.drawPath(arrow);
    painter.restore();
  }

  // The alarm keys.
  for (int i = 0; i < 3; ++i) {
    painter.setBrush(QColor(0xD4, 0xD0, 0xC8));
    painter.setPen(QPen(QColor(0x40, 0x40, 0x40), 1));
    // The three keys start at x 59, 73 and 87, between the right arrow's tip at 52 and the LEDs of
    // the mode keys.
    painter.drawRoundedRect(QRectF(plate.left() + 46 + i * 14, plate.bottom() - 22, 11, 9), 1.5,
                            1.5);
  }
  painter.restore();
}

InfoWindow::InfoWindow(MainWindow& main, const FormHost& host, InfoForm& form)
    : FormWindow(main, host, FormId::ProgramInfo, QStringLiteral("Programminformation"),
                 QSize(InfoForm::kWidth, InfoForm::kHeight), ToQColor(kShellPanelColor)),
      form_(form) {
  QLabel* title = AddLabel(QString::fromLatin1(InfoForm::kProductName), kTitlePos, kLargePx);
  // The title ends before the version text whatever face the font falls to.
  const int room = kVersionPos.x() - kTitlePos.x() - kTitleGap;
  // The first pass repeats the size already set; the smallest size tried is 14, after which the
  // title stays as wide as it is.
  for (int px = kLargePx; title->width() > room && px > kSmallPx; --px) {
    title->setFont(PixelFont("MS Sans Serif", px, /*bold=*/true));
    title->adjustSize();
  }
  // Empty until the first Render fills it in.
  version_ = AddLabel(QString(), kVersionPos, kSmallPx);
  AddLabel(QString::fromLatin1(InfoForm::kFreeware), kFreewarePos, kLargePx);
  AddLabel(QString::fromUtf8(InfoForm::kContact), kContactPos, kSmallPx);

  ok_ = new QPushButton(QStringLiteral("OK"), this);
  ok_->setGeometry(kOkRect);
  ok_->setFont(PixelFont("MS Sans Serif", kSmallPx, /*bold=*/true));
  ok_->setAutoDefault(true);
  ok_->setAccessibleName(QStringLiteral("OK"));
  connect(ok_, &QPushButton::clicked, this,
          [this] { Dispatch([this] { form_.Button_OKClick(); }); });
  // This window has a single way out, so Return and Escape share one handler.
  SetKeys([this] { form_.Button_OKClick(); }, [this] { form_.Button_OKClick(); });
  // Focus given to the window itself lands on OK. No control is named through FocusAtEachShowing,
  // so RenderFrame moves no focus here.
  setFocusProxy(ok_);
}

QLabel* InfoWindow::AddLabel(const QString& text, QPoint pos, int pixel_size) {
  auto* label = new QLabel(text, this);
  label->setFont(PixelFont("MS Sans Serif", pixel_size, /*bold=*/true));
  QPalette p = label->palette();
  p.setColor(QPalette::WindowText, kLabelRed);
  label->setPalette(p);
  label->move(pos);
  // Sized last, from the text in its final font; no layout does it.
  label->adjustSize();
  return label;
}

void InfoWindow::Render() {
  const InfoFace& face = form_.Face();
  const QString version = QString::fromUtf8(face.version);
  if (version_->text() != version) {
    version_->setText(version);
    // No layout manages the label, so it would keep its old size and cut a longer text.
    version_->adjustSize();
  }
  RenderFrame(form_.Frame());
}

void InfoWindow::paintEvent(QPaintEvent* event) {
  {
    // The inner block ends this painter before FormWindow opens its own: a widget takes only one
    // active painter at a time. The edge comes last, or the backdrop would cover it.
    QPainter painter(this);
    PaintInfoBackdrop(painter, kBackdropRect);
    PaintInfoDevice(painter, kDeviceRect);
  }
  FormWindow::paintEvent(event);
}

}  // namespace tempolaris::ui
