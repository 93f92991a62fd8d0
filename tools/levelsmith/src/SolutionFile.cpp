/*
 * Converts solutions between memory and JSON text, in which moves name cells by row and column.
 * writeSolutions needs board widths to split cell indices. Reading takes two stages, because the
 * text holds no widths: readRawSolutions parses without any board, then toMoves rebuilds the
 * indices once the level's board is at hand. Key names are spelled out separately in the writer
 * and the reader, so a renamed key has to change in both.
 */
#include "SolutionFile.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace levelsmith {

namespace {

QJsonArray cellJson(Cell c) { return QJsonArray{c.row, c.col}; }

// A value that is no array, or lacks a number, yields -1 for the coordinate instead of 0, which
// would pass for a real row or column.
Cell cellFrom(const QJsonValue& v)
{
    QJsonArray a = v.toArray();
    return Cell{a.at(0).toInt(-1), a.at(1).toInt(-1)};
}

} // namespace

// colsPerLevel must have the same shape as collections, one width per level in the same order, as
// it is indexed without a check. A width must be above zero wherever the level has moves, because
// it is a divisor.
QByteArray writeSolutions(const std::vector<SolutionCollection>& collections,
                          const std::vector<std::vector<int>>& colsPerLevel)
{
    // Written by hand rather than by QJsonDocument so that every level and
    // every move sits on a line of its own, which keeps diffs readable.
    auto compact = [](const QJsonObject& o) { return QJsonDocument(o).toJson(QJsonDocument::Compact); };
    QByteArray out;
    out += "{\n  \"about\": \"One shortest solution per level, made by levelsmith. Moves are made before the "
           "flow starts; cells are [row, col]. parMoves is the solution's length; gateTurns are the quarter "
           "turns the gates give to magic pipes on the way, which the game also counts as moves.\",\n";
    out += "  \"collections\": [\n";
    for (std::size_t ci = 0; ci < collections.size(); ++ci) {
        const SolutionCollection& col = collections[ci];
        // QJsonDocument holds only an array or object at the top, so the name is wrapped in an
        // array to get its quotes and escapes, and the two brackets are then cut off.
        out += "    {\n      \"file\": " + QJsonDocument(QJsonArray{col.file}).toJson(QJsonDocument::Compact).mid(1).chopped(1) +
               ",\n      \"levels\": [\n";
        for (std::size_t li = 0; li < col.levels.size(); ++li) {
            const LevelSolution& s = col.levels[li];
            const int width = colsPerLevel[ci][li];
            // Undoes row * cols + col: on a board 5 wide, index 17 is row 3, column 2.
            auto cell = [width](int idx) { return Cell{idx / width, idx % width}; };
            QJsonObject head;
            head[QStringLiteral("index")] = s.index;
            head[QStringLiteral("title")] = QString::fromStdString(s.title);
            head[QStringLiteral("parMoves")] = s.parMoves;
            head[QStringLiteral("parPipes")] = s.parPipes;
            head[QStringLiteral("parTime")] = s.parTime;
            head[QStringLiteral("proven")] = s.proven;
            head[QStringLiteral("gateTurns")] = s.gateTurns;
            // Widened to 64 bits so that a seed above the int range stays positive in the file;
            // the reader takes it back with toInteger, as toInt would fall to its default there.
            head[QStringLiteral("seed")] = static_cast<qint64>(s.seed);
            QByteArray h = compact(head);
            h.chop(1); // reopen the object to add the moves
            out += "        " + h + ", \"moves\": [";
            for (std::size_t mi = 0; mi < s.moves.size(); ++mi) {
                const Move& m = s.moves[mi];
                QJsonObject o;
                if (m.type == Move::Type::Turn) {
                    o[QStringLiteral("type")] = QStringLiteral("turn");
                    o[QStringLiteral("row")] = cell(m.a).row;
                    o[QStringLiteral("col")] = cell(m.a).col;
                } else {
                    o[QStringLiteral("type")] = QStringLiteral("swap");
                    o[QStringLiteral("a")] = cellJson(cell(m.a));
                    o[QStringLiteral("b")] = cellJson(cell(m.b));
                }
                // The separator precedes each move, so no comma trails the last one, and a level
                // without moves still closes as a valid empty array.
                out += (mi ? ",\n          " : "\n          ") + compact(o);
            }
            out += "\n        ]}";
            out += li + 1 < col.levels.size() ? ",\n" : "\n";
        }
        out += "      ]\n    }";
        out += ci + 1 < collections.size() ? ",\n" : "\n";
    }
    out += "  ]\n}\n";
    return out;
}

// Fails only when the text does not parse or its top level is not an object, and then leaves
// `collections` as it was. On success the old contents are replaced. Missing keys are no error:
// numbers become 0, strings empty, and an absent list gives no entries.
bool readRawSolutions(const QByteArray& data, std::vector<RawCollection>& collections, QString* error)
{
    QJsonParseError pe;
    QJsonDocument doc = QJsonDocument::fromJson(data, &pe);
    if (doc.isNull() || !doc.isObject()) {
        if (error)
            *error = pe.errorString();
        return false;
    }
    collections.clear();
    for (const QJsonValue& cv : doc.object().value(QStringLiteral("collections")).toArray()) {
        QJsonObject c = cv.toObject();
        RawCollection rc;
        rc.file = c.value(QStringLiteral("file")).toString();
        for (const QJsonValue& lvv : c.value(QStringLiteral("levels")).toArray()) {
            QJsonObject o = lvv.toObject();
            RawSolution rs;
            rs.info.index = o.value(QStringLiteral("index")).toInt();
            rs.info.title = o.value(QStringLiteral("title")).toString().toStdString();
            rs.info.parMoves = o.value(QStringLiteral("parMoves")).toInt();
            rs.info.parPipes = o.value(QStringLiteral("parPipes")).toInt();
            rs.info.parTime = o.value(QStringLiteral("parTime")).toInt();
            rs.info.proven = o.value(QStringLiteral("proven")).toBool();
            rs.info.gateTurns = o.value(QStringLiteral("gateTurns")).toInt();
            rs.info.seed = static_cast<unsigned>(o.value(QStringLiteral("seed")).toInteger());
            for (const QJsonValue& mv : o.value(QStringLiteral("moves")).toArray()) {
                QJsonObject m = mv.toObject();
                CellMove cm;
                // Any type other than "turn", a missing one included, is read as a swap.
                if (m.value(QStringLiteral("type")).toString() == QStringLiteral("turn")) {
                    cm.type = Move::Type::Turn;
                    cm.a = Cell{m.value(QStringLiteral("row")).toInt(-1), m.value(QStringLiteral("col")).toInt(-1)};
                } else {
                    cm.type = Move::Type::Swap;
                    cm.a = cellFrom(m.value(QStringLiteral("a")));
                    cm.b = cellFrom(m.value(QStringLiteral("b")));
                }
                rs.moves.push_back(cm);
            }
            rc.levels.push_back(std::move(rs));
        }
        collections.push_back(std::move(rc));
    }
    return true;
}

// Keeps one output move per input move. A cell outside the board becomes index -1, which applyMove
// refuses, so a solution that does not fit its board shows up as a failed move and not as a
// shorter list.
std::vector<Move> toMoves(const std::vector<CellMove>& moves, const Board& board)
{
    std::vector<Move> out;
    auto idx = [&](Cell c) { return board.inside(c.row, c.col) ? board.index(c) : -1; };
    for (const CellMove& m : moves)
        out.push_back(m.type == Move::Type::Turn ? Move::turn(idx(m.a)) : Move::swap(idx(m.a), idx(m.b)));
    return out;
}

} // namespace levelsmith
