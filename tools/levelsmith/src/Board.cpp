/*
 * Holds the flow rules of a tile, the grid lookups and the text form of a board. Flow works on a
 * four-bit mask of open sides: basePorts() gives it for direction 0, turnPorts() rotates it and
 * exitSide() picks the way out. Board's lookups then turn a side or a portal into the index of
 * another tile. Text is handled one cell at a time by tileToText() and tileFromText(), with
 * Board::parse() and toText() adding rows and lines. No function keeps state between calls.
 */
#include "Board.h"

#include <sstream>
#include <stdexcept>

namespace levelsmith {

namespace {
// The enum values index these tables, so their order must follow the enums in Board.h. The search
// loops below repeat the table lengths 6, 5 and 8, which have to change with them.
const char* const kKindNames[] = {"Pipe", "FrozenPipe", "Source", "Drain", "Portal", "Blocker"};
const char* const kShapeNames[] = {"Elbow", "Straight", "Cross", "Spigot", "Block"};
const char* const kColorNames[] = {"RED", "ORANGE", "YELLOW", "GREEN", "BLUE", "VIOLET", "WHITE", "GREY"};
// A letter's position is its Color value: V stands at 5, which is Violet. Grey uses K because G is
// taken by green.
const char kColorInitials[] = "ROYGBVWK";
} // namespace

const char* kindName(Kind kind) { return kKindNames[static_cast<int>(kind)]; }
const char* shapeName(Shape shape) { return kShapeNames[static_cast<int>(shape)]; }
// None is -1 and would index in front of the table, so it is handled apart.
const char* colorName(Color color) { return color == Color::None ? "" : kColorNames[static_cast<int>(color)]; }

std::optional<Kind> kindFromName(const std::string& name)
{
    for (int i = 0; i < 6; ++i)
        if (name == kKindNames[i])
            return static_cast<Kind>(i);
    return std::nullopt;
}

std::optional<Shape> shapeFromName(const std::string& name)
{
    for (int i = 0; i < 5; ++i)
        if (name == kShapeNames[i])
            return static_cast<Shape>(i);
    return std::nullopt;
}

Color colorFromName(const std::string& name)
{
    for (int i = 0; i < 8; ++i)
        if (name == kColorNames[i])
            return static_cast<Color>(i);
    return Color::None;
}

std::uint8_t basePorts(Shape shape)
{
    switch (shape) {
    case Shape::Elbow: return 0b0011;    // up, right
    case Shape::Straight: return 0b0101; // up, down
    case Shape::Cross: return 0b1111;
    case Shape::Spigot: return 0b0100; // down
    case Shape::Block: return 0;
    }
    return 0;
}

std::uint8_t turnPorts(std::uint8_t ports, int quarterTurns)
{
    // The second remainder handles negative turns: -1 % 4 is -1 in C++, which becomes 3, and three
    // turns clockwise equal one turn back.
    int q = ((quarterTurns % 4) + 4) % 4;
    unsigned p = ports & 0xFu;
    // Rotates left within four bits, with Left (bit 3) wrapping round to Up (bit 0). An elbow's
    // 0b0011, up and right, becomes 0b0110, right and down, after one turn and 0b1001 after three.
    for (int i = 0; i < q; ++i)
        p = ((p << 1) | (p >> 3)) & 0xFu;
    return static_cast<std::uint8_t>(p);
}

// Tries the straight way through first, then the first other open side in the order Up, Right,
// Down, Left, and last the earlier exit. An elbow with mask 0b0011 entered from Right finds Left
// closed and leaves by Up. Whether the entry side is itself open is not checked here;
// Tile::canFillFrom() answers that.
int exitSide(Kind kind, std::uint8_t ports, int entry, int lastExit)
{
    auto open = [ports](int side) { return (ports >> side & 1) != 0; };
    // Liquid that starts in the middle takes the first open side. A source written S3 has the mask
    // 0b0010, so it flows out to the right.
    if (entry == Center) {
        for (int s = 0; s < 4; ++s)
            if (open(s))
                return s;
        return lastExit; // no open port: the current exit, and no swallowing
    }
    int exit = -1;
    if (open(opposite(entry))) {
        exit = opposite(entry);
    } else {
        for (int s = 0; s < 4 && exit < 0; ++s)
            if (s != entry && open(s))
                exit = s;
        if (exit < 0)
            exit = lastExit;
    }
    // Drains and portals swallow what comes in from a side, whatever exit was found. A portal
    // filled from Center has returned above and lets the liquid out.
    if (kind == Kind::Drain || kind == Kind::Portal)
        return Center;
    return exit;
}

// Steps in rows and columns because index arithmetic would wrap at the edges: in a board 3 wide,
// going right from index 2 must give -1, not index 3. Center has no neighbour and gives -1 too.
int Board::neighbour(int idx, int side) const
{
    int r = idx / cols;
    int c = idx % cols;
    switch (side) {
    case Up: --r; break;
    case Right: ++c; break;
    case Down: ++r; break;
    case Left: --c; break;
    default: return -1;
    }
    return inside(r, c) ? index(r, c) : -1;
}

int Board::find(Kind kind) const
{
    for (std::size_t i = 0; i < tiles.size(); ++i)
        if (tiles[i].kind == kind)
            return static_cast<int>(i);
    return -1;
}

// Two portals without a colour match each other, since None equals None. With three of one colour
// the pairing is not mutual: the third leads to the first, but the first leads to the second. The
// index must be valid, as it is used unchecked.
int Board::matchingPortal(int idx) const
{
    const Color color = tiles[static_cast<std::size_t>(idx)].color;
    for (std::size_t i = 0; i < tiles.size(); ++i)
        if (static_cast<int>(i) != idx && tiles[i].kind == Kind::Portal && tiles[i].color == color)
            return static_cast<int>(i);
    return -1;
}

bool Board::areNeighbours(int a, int b) const
{
    Cell ca = cellOf(a);
    Cell cb = cellOf(b);
    int dr = ca.row - cb.row;
    int dc = ca.col - cb.col;
    return (dr == 0 && (dc == 1 || dc == -1)) || (dc == 0 && (dr == 1 || dr == -1));
}

std::string tileToText(const Tile& t)
{
    std::string s;
    switch (t.kind) {
    case Kind::Source: s = "S"; break;
    case Kind::Drain: s = "D"; break;
    case Kind::Portal: s = "P"; break;
    case Kind::Blocker: s = "B"; break;
    case Kind::Pipe:
    case Kind::FrozenPipe: {
        // Any pipe shape other than elbow or straight is written as a cross.
        char c = t.shape == Shape::Elbow ? 'E' : t.shape == Shape::Straight ? 'I' : 'X';
        if (t.kind == Kind::FrozenPipe)
            c = static_cast<char>(c - 'A' + 'a');
        s = std::string(1, c);
        break;
    }
    }
    s += static_cast<char>('0' + t.dir);
    if (t.canRotate) s += 'r';
    if (t.movable) s += 'm';
    if (t.gate) s += 'g';
    if (t.magic) s += 'k';
    // A frozen pipe gets no f, because its lower-case letter already makes tileFromText() set the
    // freeze flag.
    if (t.freeze && t.kind != Kind::FrozenPipe) s += 'f';
    if (t.color != Color::None) {
        s += '@';
        s += kColorInitials[static_cast<int>(t.color)];
    }
    return s;
}

std::optional<Tile> tileFromText(const std::string& token)
{
    if (token.empty())
        return std::nullopt;
    Tile t;
    std::size_t i = 1;
    switch (token[0]) {
    case 'S': t.kind = Kind::Source; t.shape = Shape::Spigot; break;
    case 'D': t.kind = Kind::Drain; t.shape = Shape::Spigot; break;
    case 'P': t.kind = Kind::Portal; t.shape = Shape::Spigot; break;
    case 'B': t.kind = Kind::Blocker; t.shape = Shape::Block; break;
    case 'E': t.shape = Shape::Elbow; break;
    case 'I': t.shape = Shape::Straight; break;
    case 'X': t.shape = Shape::Cross; break;
    case 'e': t.kind = Kind::FrozenPipe; t.shape = Shape::Elbow; t.freeze = true; break;
    case 'i': t.kind = Kind::FrozenPipe; t.shape = Shape::Straight; t.freeze = true; break;
    case 'x': t.kind = Kind::FrozenPipe; t.shape = Shape::Cross; t.freeze = true; break;
    default: return std::nullopt;
    }
    // The digit may be left out, which means direction 0. A 4 is not consumed here, so the flag
    // loop meets it and rejects the token.
    if (i < token.size() && token[i] >= '0' && token[i] <= '3')
        t.dir = static_cast<std::uint8_t>(token[i++] - '0');
    for (; i < token.size(); ++i) {
        switch (token[i]) {
        case 'r': t.canRotate = true; break;
        case 'm': t.movable = true; break;
        case 'g': t.gate = true; break;
        case 'k': t.magic = true; break;
        case 'f': t.freeze = true; break;
        // Takes two characters: the colour initial is read here and the extra step keeps it from
        // being read as a flag. In "P1@B" the B is found at position 4, which is Blue.
        case '@': {
            if (i + 1 >= token.size())
                return std::nullopt;
            const char* p = nullptr;
            for (int k = 0; k < 8; ++k)
                if (kColorInitials[k] == token[i + 1])
                    p = &kColorInitials[k];
            if (!p)
                return std::nullopt;
            t.color = static_cast<Color>(p - kColorInitials);
            ++i;
            break;
        }
        default: return std::nullopt;
        }
    }
    return t;
}

// Throws std::invalid_argument for a bad cell, for text without cells and for rows of unequal
// length. Blank lines are skipped, so text may begin or end with them.
Board Board::parse(const std::string& text)
{
    std::vector<std::vector<Tile>> rowsOfTiles;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::string token;
        std::vector<Tile> row;
        while (words >> token) {
            auto tile = tileFromText(token);
            if (!tile)
                throw std::invalid_argument("bad cell '" + token + "'");
            row.push_back(*tile);
        }
        if (!row.empty())
            rowsOfTiles.push_back(std::move(row));
    }
    if (rowsOfTiles.empty())
        throw std::invalid_argument("empty board");
    Board b(static_cast<int>(rowsOfTiles.size()), static_cast<int>(rowsOfTiles[0].size()));
    for (int r = 0; r < b.rows; ++r) {
        // The first row sets the width. Each row is measured before its cells are copied, as the
        // copy indexes without bounds checks.
        if (static_cast<int>(rowsOfTiles[static_cast<std::size_t>(r)].size()) != b.cols)
            throw std::invalid_argument("ragged board");
        for (int c = 0; c < b.cols; ++c)
            b.at(r, c) = rowsOfTiles[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
    }
    return b;
}

// Ends every row with a line break, the last one included, which parse() accepts. A board without
// tiles gives no cells, and parse() refuses that.
std::string Board::toText() const
{
    std::string s;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            if (c)
                s += ' ';
            s += tileToText(at(r, c));
        }
        s += '\n';
    }
    return s;
}

} // namespace levelsmith
