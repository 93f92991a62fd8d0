#pragma once
#include "runtime/BitmapData.h"
#include "runtime/Geometry.h"
#include <QPainterPath>
#include <optional>
#include <cstdint>
#include <vector>

class QPainter;

namespace runtime {

class DisplayObject;

// Vector drawing commands of a Shape or Sprite, replayed when drawn. Every command tells the
// object it belongs to that its drawing changed.
class Graphics {
public:
    enum class GradientType { Linear, Radial };

    explicit Graphics(DisplayObject* owner = nullptr) : m_owner(owner) {}
    ~Graphics();
    Graphics(const Graphics&) = delete;
    Graphics& operator=(const Graphics&) = delete;

    void clear();
    void beginFill(std::uint32_t rgb, double alpha = 1.0);
    // Colours 0xRRGGBB, alphas 0..1, ratios 0..255; the matrix maps the unit gradient box
    // (−819.2..819.2 as the classic runtime does) — use createGradientBox for the usual case.
    void beginGradientFill(GradientType type, std::vector<std::uint32_t> colors, std::vector<double> alphas,
                           std::vector<int> ratios, const Matrix& matrix = {});
    void beginBitmapFill(BitmapDataPtr bitmap, const Matrix& matrix = {}, bool repeat = true, bool smooth = false);
    void endFill();
    // thickness ≤ 0 or NaN turns lines off.
    void lineStyle(double thickness = -1, std::uint32_t rgb = 0, double alpha = 1.0);
    void moveTo(double x, double y);
    void lineTo(double x, double y);
    void curveTo(double cx, double cy, double ax, double ay);
    void cubicCurveTo(double c1x, double c1y, double c2x, double c2y, double ax, double ay);
    void drawRect(double x, double y, double w, double h);
    void drawRoundRect(double x, double y, double w, double h, double ellipseW, double ellipseH = -1);
    void drawCircle(double x, double y, double radius);
    void drawEllipse(double x, double y, double w, double h);
    // The gradient matrix that spans the box (w × h at tx, ty), rotated by `rotation` radians.
    static Matrix createGradientBox(double w, double h, double rotation = 0, double tx = 0, double ty = 0);

    Rect bounds() const;
    bool hitTest(const Point& p) const;
    void paint(QPainter& painter) const;
    // Whether anything is filled with a gradient or a picture (their pixels follow where rows start).
    bool hasPatternFills() const;
    bool isEmpty() const { return m_items.empty() && m_path.isEmpty() && m_strokePath.isEmpty() && m_pendingStrokes.empty(); }

private:
    struct Fill {
        enum class Kind { None, Solid, Gradient, Bitmap } kind = Kind::None;
        std::uint32_t rgb = 0;
        double alpha = 1;
        GradientType gradientType = GradientType::Linear;
        std::vector<std::uint32_t> colors;
        std::vector<double> alphas;
        std::vector<int> ratios;
        Matrix matrix;
        BitmapDataPtr bitmap;
        bool repeat = true, smooth = false;
    };
    struct Line {
        double thickness = -1;
        std::uint32_t rgb = 0;
        double alpha = 1;
    };
    struct Item {
        QPainterPath path;
        Fill fill;
        Line line;
        std::optional<QRectF> rect; // the path is this one rectangle (filled as a rectangle)
    };
    void changed();
    void unwatchFills();
    void flush();
    void flushStroke();
    void startPaths();
    static void paintItem(QPainter& painter, const Item& item);
    static Rect itemBounds(const Item& item);
    static bool itemHit(const Item& item, const Point& p);
    std::vector<Item> m_items;
    // The open fill (m_path) collects every outline drawn since beginFill; its outlines are
    // stroked in segments, one per line style, and drawn over it when the fill ends.
    QPainterPath m_path;
    std::optional<QRectF> m_pathRect; // the open fill holds exactly this rectangle
    QPainterPath m_strokePath;
    std::vector<Item> m_pendingStrokes;
    Fill m_fill;
    Line m_line;
    QPointF m_pen;
    DisplayObject* m_owner;
    std::vector<BitmapDataPtr> m_watched; // pictures of bitmap fills, whose changes repaint the owner
};

} // namespace runtime
