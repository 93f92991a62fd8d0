#pragma once
// The compact board: the cells of one level and the flow rules of a single
// tile (open ports, quarter turns, the exit rule). Small value types only, so
// the solver can copy boards freely.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace levelsmith {

// Sides as the game numbers them; Center is where sources start and where
// drains and entry portals swallow the liquid.
enum Side : int { Up = 0, Right = 1, Down = 2, Left = 3, Center = 4 };

inline int opposite(int side) { return side == Center ? Center : (side + 2) % 4; }

enum class Kind : std::uint8_t { Pipe, FrozenPipe, Source, Drain, Portal, Blocker };
enum class Shape : std::uint8_t { Elbow, Straight, Cross, Spigot, Block };

// The eight named colours of the level files; None is "no colour".
enum class Color : std::int8_t { None = -1, Red, Orange, Yellow, Green, Blue, Violet, White, Grey };

const char* kindName(Kind kind);
const char* shapeName(Shape shape);
const char* colorName(Color color);
std::optional<Kind> kindFromName(const std::string& name);
std::optional<Shape> shapeFromName(const std::string& name);
Color colorFromName(const std::string& name); // case-sensitive, unknown gives None

// Open sides of a shape at direction 0, one bit per side (bit 0 = Up).
std::uint8_t basePorts(Shape shape);
// Every open side moved one step clockwise per quarter turn.
std::uint8_t turnPorts(std::uint8_t ports, int quarterTurns);

struct Tile {
    Kind kind = Kind::Pipe;
    Shape shape = Shape::Straight;
    std::uint8_t dir = 0; // clockwise quarter turns, 0..3
    bool canRotate = false;
    bool movable = false;
    bool gate = false;
    bool freeze = false;
    bool magic = false;
    Color color = Color::None; // a portal's pair colour

    std::uint8_t ports() const { return turnPorts(basePorts(shape), dir); }
    bool isOpen(int side) const { return side >= 0 && side < 4 && (ports() >> side & 1); }
    bool canFillFrom(int side) const { return side == Center || isOpen(side); }
    // The player can swap it: movable tiles that turn are turned instead.
    bool swappable() const { return movable && !canRotate; }
    // The gates' targets: pipes (not frozen ones) flagged magic.
    bool turnedByGates() const { return kind == Kind::Pipe && magic; }
    bool isPipeLike() const { return kind == Kind::Pipe || kind == Kind::FrozenPipe; }
    void turn(int quarterTurns = 1) { dir = static_cast<std::uint8_t>((dir + quarterTurns) % 4); }

    bool operator==(const Tile&) const = default;
};

// The exit rule of one tile: where the liquid leaves when it comes in from
// `entry`; `lastExit` is the exit fixed at the tile's previous fill (Up before
// any fill), used when no other open side is left.
int exitSide(Kind kind, std::uint8_t ports, int entry, int lastExit = Up);
inline int exitSide(const Tile& tile, int entry, int lastExit = Up)
{
    return exitSide(tile.kind, tile.ports(), entry, lastExit);
}

struct Cell {
    int row = 0;
    int col = 0;
    bool operator==(const Cell&) const = default;
};

struct Board {
    int rows = 0;
    int cols = 0;
    std::vector<Tile> tiles; // row-major, rows * cols

    Board() = default;
    Board(int r, int c) : rows(r), cols(c), tiles(static_cast<std::size_t>(r * c)) {}

    int index(int row, int col) const { return row * cols + col; }
    int index(Cell cell) const { return index(cell.row, cell.col); }
    Cell cellOf(int idx) const { return {idx / cols, idx % cols}; }
    bool inside(int row, int col) const { return row >= 0 && col >= 0 && row < rows && col < cols; }
    Tile& at(int row, int col) { return tiles[static_cast<std::size_t>(index(row, col))]; }
    const Tile& at(int row, int col) const { return tiles[static_cast<std::size_t>(index(row, col))]; }
    Tile& at(Cell cell) { return at(cell.row, cell.col); }
    const Tile& at(Cell cell) const { return at(cell.row, cell.col); }

    // The neighbour across `side`, or -1 outside the grid.
    int neighbour(int idx, int side) const;
    // First tile of a kind in row order, or -1.
    int find(Kind kind) const;
    // The first other portal in row order with the same pair colour, or -1.
    int matchingPortal(int idx) const;
    bool areNeighbours(int a, int b) const;

    bool operator==(const Board&) const = default;

    // A compact text form, one row per line, cells separated by blanks, used
    // by hand-made levels and tests. A cell is a letter, a direction digit and
    // flag letters: S source, D drain, P portal, B blocker, E elbow, I straight,
    // X cross (lower case e, i, x for frozen pipes); flags r rotatable,
    // m movable, g gate, k magic, f freeze flag; "@C" gives a portal its colour
    // by initial (R O Y G B V W K for grey). Example: "S3 E2r I0m D2".
    static Board parse(const std::string& text);
    std::string toText() const;
};

std::string tileToText(const Tile& tile);
std::optional<Tile> tileFromText(const std::string& token);

} // namespace levelsmith
