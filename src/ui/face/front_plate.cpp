/*
 * Paints the whole background into one image in two passes. First each device pixel gets a wood or
 * metal colour, then a painter working in logical pixels lays edges, windows, wells and screws
 * over that texture, so the texture pass has to come first. The helpers share the one painter, and
 * those that want smooth edges save and restore its state.
 */
#include "ui/face/front_plate.h"

#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <cmath>
#include <cstdint>

#include "ui/face/device_layout.h"
#include "ui/painting/bevels.h"
#include "ui/painting/device_fonts.h"

namespace tempolaris::ui {

namespace {

// Used both by the texture and by the drawn edges and mitre lines, so the two stay aligned.
constexpr int kWoodWidth = 10;
constexpr QRect kNameBandRect{30, 131, 288, 37};
constexpr QRect kChannelStripRect{326, 135, 156, 27};
constexpr double kPi = 3.14159265358979323846;

// Deterministic noise in [0, 1), so the plate looks the same on every start.
double Noise(int x, int y) {
  // Hashed in unsigned arithmetic, where overflow wraps; the same products in signed integers
  // would be undefined.
  std::uint32_t h =
      static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u;
  h = (h ^ (h >> 13)) * 1274126177u;
  h ^= h >> 16;
  // The low 16 bits reach 65535 at most, so the result stays below 1; 0x8000 gives 0.5.
  return (h & 0xFFFF) / 65536.0;
}

// Blends each channel on its own and drops the fraction: red 0x3E to 0x82 at t = 0.5 is 62 + 68 *
// 0.5 = 96. A t outside 0 to 1 gives the nearer end colour.
QRgb Mix(const QColor& a, const QColor& b, double t) {
  t = std::clamp(t, 0.0, 1.0);
  return qRgb(static_cast<int>(a.red() + (b.red() - a.red()) * t),
              static_cast<int>(a.green() + (b.green() - a.green()) * t),
              static_cast<int>(a.blue() + (b.blue() - a.blue()) * t));
}

// Grain runs along the frame piece: along is the position along it, across
// the position across it.
QRgb WoodAt(double along, double across, int seed) {
  static const QColor kDark(0x3E, 0x0E, 0x0A);
  static const QColor kLight(0x82, 0x26, 0x1A);
  // Two slow waves bend the rings by at most 3.1 pixels, so the grain is not ruler-straight; the
  // seed shifts their phase.
  const double warp = 2.2 * std::sin(along * 0.021 + seed) + 0.9 * std::sin(along * 0.067 + seed);
  const double ring = 0.5 + 0.5 * std::sin((across + warp) * 1.35 + seed * 0.7);
  // One noise cell is 3 pixels long and a quarter pixel wide, which stretches the noise into
  // fibres along the grain. The seed offset makes each frame piece read another stretch of noise.
  const double fibre =
      Noise(static_cast<int>(along / 3) + seed * 911, static_cast<int>(across * 4));
  // Cubing narrows the light rings: a ring value of 0.5 counts as 0.125. The sum runs from 0.25 to
  // just under 0.95, so neither end colour appears pure.
  return Mix(kDark, kLight, 0.25 + 0.5 * std::pow(ring, 3) + 0.2 * fibre);
}

// Brushed metal: every row of pixels a little lighter or darker.
QRgb MetalAt(double x, double y, double height) {
  static const QColor kTop(0x9C, 0xA8, 0xB6);
  static const QColor kBottom(0x6E, 0x7B, 0x8A);
  const QColor base = QColor::fromRgb(Mix(kTop, kBottom, y / height));
  // The row noise changes every half logical pixel; the streak noise also changes every 23 pixels
  // along the row, so brush marks break up. Together they shift the colour by -7 to 6 steps.
  const double row = Noise(0, static_cast<int>(y * 2)) - 0.5;
  const double streak = Noise(static_cast<int>(x / 23), static_cast<int>(y * 2)) - 0.5;
  const int shift = static_cast<int>(row * 9 + streak * 5);
  return qRgb(std::clamp(base.red() + shift, 0, 255), std::clamp(base.green() + shift, 0, 255),
              std::clamp(base.blue() + shift, 0, 255));
}

// Which piece of the mitred frame a point belongs to: 0 plate, 1 top or
// bottom, 2 left or right.
int FramePiece(double x, double y, double w, double h) {
  // The nearest window edge decides the piece, which makes the pieces meet on the diagonals. At
  // (3, 8) the left edge is 3 away and the top 8, so the result is 2; on an exact diagonal the top
  // or bottom piece wins.
  const double left = x, right = w - x, top = y, bottom = h - y;
  const double edge = std::min({left, right, top, bottom});
  if (edge >= kWoodWidth) {
    return 0;
  }
  return std::min(top, bottom) <= std::min(left, right) ? 1 : 2;
}

void PaintTextures(QImage& image, const QSize& size, qreal ratio) {
  const double w = size.width(), h = size.height();
  for (int py = 0; py < image.height(); ++py) {
    // A scan line can be written as QRgb because the image is in a 32-bit format; another depth
    // would break this cast.
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(py));
    // Pixel centres in logical units keep the pattern the same size at any ratio: at ratio 2, rows
    // 0 and 1 lie at 0.25 and 0.75.
    const double y = (py + 0.5) / ratio;
    for (int px = 0; px < image.width(); ++px) {
      const double x = (px + 0.5) / ratio;
      switch (FramePiece(x, y, w, h)) {
        case 0:
          line[px] = MetalAt(x, y, h);
          break;
        case 1:
          // The distance is taken from the nearer outer edge, so opposite pieces mirror each
          // other, while their own seeds keep the grain different.
          line[px] = WoodAt(x, y < h / 2 ? y : h - y, y < h / 2 ? 1 : 2);
          break;
        default:
          // On the side pieces the grain runs downwards, so y is the position along it.
          line[px] = WoodAt(y, x < w / 2 ? x : w - x, x < w / 2 ? 3 : 4);
          break;
      }
    }
  }
}

void PaintFrameEdges(QPainter& p, const QSize& size) {
  const QRectF outer(0.5, 0.5, size.width() - 1, size.height() - 1);
  const QRectF plate = outer.adjusted(kWoodWidth, kWoodWidth, -kWoodWidth, -kWoodWidth);
  // The painter is not saved here, so this setting outlasts the function; the shadow lines of the
  // LCD window are drawn after it.
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setPen(QColor(0x1E, 0x05, 0x03));
  p.drawRect(outer);
  p.setPen(QColor(255, 210, 190, 60));
  p.drawLine(outer.topLeft() + QPointF(1, 1), outer.topRight() + QPointF(-1, 1));
  p.drawLine(outer.topLeft() + QPointF(1, 1), outer.bottomLeft() + QPointF(1, -1));
  // Mitre joints.
  p.setPen(QColor(0x22, 0x06, 0x04, 160));
  p.drawLine(outer.topLeft(), plate.topLeft());
  p.drawLine(outer.topRight(), plate.topRight());
  p.drawLine(outer.bottomLeft(), plate.bottomLeft());
  p.drawLine(outer.bottomRight(), plate.bottomRight());
  // The plate sits slightly proud of the frame.
  PaintRaisedEdge(p, plate.toRect(), 1);
  p.setPen(QColor(0, 0, 0, 120));
  p.drawRect(plate.adjusted(-1, -1, 1, 1));
}

void PaintScrew(QPainter& p, const QPointF& centre, double slot_angle) {
  constexpr double kRadius = 4.0;
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  // The highlight sits up and to the left of the centre, so the head looks lit from there.
  QRadialGradient head(centre - QPointF(1.2, 1.2), kRadius * 1.6);
  head.setColorAt(0, QColor(0xF0, 0xF2, 0xF4));
  head.setColorAt(0.6, QColor(0xA0, 0xA8, 0xB0));
  head.setColorAt(1, QColor(0x50, 0x58, 0x60));
  p.setPen(QPen(QColor(0x30, 0x36, 0x3C), 0.8));
  p.setBrush(head);
  p.drawEllipse(centre, kRadius, kRadius);
  p.setPen(QPen(QColor(0x30, 0x34, 0x3A), 1.2));
  // Half the slot as a vector, one pixel shorter than the radius, so the slot ends inside the rim.
  // The angle is in radians.
  const QPointF half(std::cos(slot_angle) * (kRadius - 1), std::sin(slot_angle) * (kRadius - 1));
  p.drawLine(centre - half, centre + half);
  p.restore();
}

void PaintLcdWindow(QPainter& p) {
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  constexpr int kBezel = 6;
  constexpr int kGlass = 6;
  // The glass reaches 6 pixels beyond the LCD rectangle and the bezel 6 beyond the glass. They are
  // painted from the outside in, so each covers the middle of the one before.
  const QRectF glass = QRectF(kLcdBkgRect).adjusted(-kGlass, -kGlass, kGlass, kGlass);
  const QRectF bezel = glass.adjusted(-kBezel, -kBezel, kBezel, kBezel);

  QLinearGradient rim(bezel.topLeft(), bezel.bottomLeft());
  rim.setColorAt(0, QColor(0x2A, 0x2E, 0x34));
  rim.setColorAt(1, QColor(0x4C, 0x54, 0x5E));
  p.setPen(QPen(QColor(255, 255, 255, 70), 1));
  p.setBrush(rim);
  p.drawRoundedRect(bezel.adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);

  QLinearGradient green(glass.topLeft(), glass.bottomRight());
  green.setColorAt(0, QColor(0xB4, 0xDA, 0xA8));
  green.setColorAt(1, QColor(0x9C, 0xCB, 0x92));
  p.setPen(Qt::NoPen);
  p.setBrush(green);
  p.drawRoundedRect(glass, 2, 2);
  p.restore();
  // Recessed: the upper and left edges of the glass lie in shadow.
  p.setPen(QColor(0, 0, 0, 90));
  // The right and bottom of a QRectF lie one past the last pixel, hence the step back by one.
  p.drawLine(glass.topLeft().toPoint(), glass.topRight().toPoint() - QPoint(1, 0));
  p.drawLine(glass.topLeft().toPoint(), glass.bottomLeft().toPoint() - QPoint(0, 1));
  PaintLoweredFrame(p, kLcdBkgRect, 1);
}

void PaintNameBand(QPainter& p, const QRect& band) {
  p.save();
  p.setRenderHint(QPainter::Antialiasing, false);
  p.fillRect(band, QColor(0x7B, 0x87, 0x95));
  constexpr int kLinePitch = 3;
  // Each step draws a dark and a light line and leaves one row bare. With the band at 131 to 167,
  // the pairs start at 132 and end with 165 and 166.
  for (int y = band.top() + 1; y < band.bottom(); y += kLinePitch) {
    p.setPen(QColor(0x4A, 0x54, 0x60));
    p.drawLine(band.left(), y, band.right(), y);
    p.setPen(QColor(0xB0, 0xBA, 0xC6));
    p.drawLine(band.left(), y + 1, band.right(), y + 1);
  }
  PaintLoweredFrame(p, band, 1);

  constexpr int kNamePx = 27;
  QFont font = PixelFont("Times New Roman", kNamePx, /*bold=*/true, /*italic=*/true);
  font.setLetterSpacing(QFont::AbsoluteSpacing, 1);
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::TextAntialiasing);
  p.setFont(font);
  const QString name = QStringLiteral("Tempolaris");
  // The light copy, one pixel down and right, goes first, so the red name covers it and leaves
  // just a bright rim.
  p.setPen(QColor(255, 235, 225, 150));
  p.drawText(band.translated(1, 1), Qt::AlignCenter, name);
  p.setPen(QColor(0x7A, 0x0C, 0x0C));
  p.drawText(band, Qt::AlignCenter, name);
  p.restore();
}

void PaintChannelStrip(QPainter& p, const QRect& strip) {
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0x3A, 0x40, 0x49));
  p.drawRoundedRect(strip, 3, 3);
  p.restore();
  PaintLoweredFrame(p, strip.adjusted(1, 1, -1, -1), 1);
  for (const QPoint& led : kChannelLedPos) {
    PaintLoweredFrame(p, QRect(led, kLedSize), 1);
  }
}

void PaintKeyWell(QPainter& p, const QRect& key) {
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0x2C, 0x32, 0x3A, 150));
  p.drawRoundedRect(QRectF(key).adjusted(-2, -2, 2, 2), 4, 4);
  p.setBrush(QColor(255, 255, 255, 55));
  // The light layer starts lower than the dark one and reaches past it at the right and bottom, so
  // a dark strip stays along the top of the well.
  p.drawRoundedRect(QRectF(key).adjusted(-1.5, 0, 2.5, 2.5), 4, 4);
  p.restore();
}

// A light aluminium plate, so the grey contact line reads on the darker metal.
void PaintContactPlate(QPainter& p) {
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF plate = QRectF(kVersionIIRect).adjusted(-6, -2.5, 4, 2.5);
  QLinearGradient metal(plate.topLeft(), plate.bottomLeft());
  metal.setColorAt(0, QColor(0xDC, 0xE1, 0xE6));
  metal.setColorAt(1, QColor(0xBC, 0xC3, 0xCB));
  p.setPen(QPen(QColor(0x4E, 0x58, 0x64), 1));
  p.setBrush(metal);
  p.drawRoundedRect(plate, 2, 2);
  p.restore();
}

void PaintCursorPad(QPainter& p) {
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF pad = QRectF(kCursorPadRect).adjusted(-3, -3, 3, 3);
  // Darker above and lighter below, the reverse of the contact plate, so the pad reads as a
  // hollow.
  QLinearGradient dish(pad.topLeft(), pad.bottomLeft());
  dish.setColorAt(0, QColor(0x5E, 0x69, 0x76));
  dish.setColorAt(1, QColor(0x86, 0x92, 0xA0));
  p.setPen(QPen(QColor(0x3A, 0x42, 0x4C), 1));
  p.setBrush(dish);
  p.drawRoundedRect(pad, 10, 10);
  p.restore();
}

}  // namespace

QPixmap PaintFrontPlate(const QSize& size, qreal device_pixel_ratio) {
  // The image is in device pixels, each side rounded to a whole number: 401 at ratio 1.5 becomes
  // 602.
  QImage image(size * device_pixel_ratio, QImage::Format_RGB32);
  PaintTextures(image, size, device_pixel_ratio);
  // Set before the painter opens, so that the painter scales and the helpers can use layout
  // coordinates unchanged.
  image.setDevicePixelRatio(device_pixel_ratio);

  QPainter p(&image);
  PaintFrameEdges(p, size);
  PaintLcdWindow(p);
  PaintNameBand(p, kNameBandRect);
  PaintChannelStrip(p, kChannelStripRect);
  for (const QRect& key :
       {kQuittierungRect, kBackLightRect, kAlarmChooseRect, kAlarmDeleteRect, kAlarmSetRect}) {
    PaintKeyWell(p, key);
  }
  PaintLoweredFrame(p, kModePanelRect, 3);
  PaintCursorPad(p);
  PaintContactPlate(p);
  // Diagonally opposite screws share an angle, so neighbours never match.
  constexpr double kSlotA = kPi / 5;
  constexpr double kSlotB = -kPi / 3;
  PaintScrew(p, QPointF(19.5, 19.5), kSlotA);
  PaintScrew(p, QPointF(19.5, size.height() - 19.5), kSlotB);
  PaintScrew(p, QPointF(size.width() - 22.5, size.height() - 19.5), kSlotA);
  PaintScrew(p, QPointF(size.width() - 22.5, 19.5), kSlotB);
  // Painting ends before the image is turned into the pixmap.
  p.end();
  return QPixmap::fromImage(image);
}

}  // namespace tempolaris::ui
