#include "SolutionFile.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace levelsmith {

namespace {

QJsonArray cellJson(Cell c) { return QJsonArray{c.row, c.col}; }

Cell cellFrom(const QJsonValue& v)
{
    QJsonArray a = v.toArray();
    return Cell{a.at(0).toInt(-1), a.at(1).toInt(-1)};
}

} // namespace

QByteArray writeSolutions(const std::vector<SolutionCollection>& collections,
                          const std::vector<std::vector<int>>& colsPerLevel)
{
    QJsonArray cols;
    for (std::size_t ci = 0; ci < collections.size(); ++ci) {
        const SolutionCollection& col = collections[ci];
        QJsonArray levels;
        for (std::size_t li = 0; li < col.levels.size(); ++li) {
            const LevelSolution& s = col.levels[li];
            const int width = colsPerLevel[ci][li];
            auto cell = [width](int idx) { return Cell{idx / width, idx % width}; };
            QJsonArray moves;
            for (const Move& m : s.moves) {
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
                moves.append(o);
            }
            QJsonObject lv;
            lv[QStringLiteral("index")] = s.index;
            lv[QStringLiteral("title")] = QString::fromStdString(s.title);
            lv[QStringLiteral("parMoves")] = s.parMoves;
            lv[QStringLiteral("parPipes")] = s.parPipes;
            lv[QStringLiteral("parTime")] = s.parTime;
            lv[QStringLiteral("proven")] = s.proven;
            lv[QStringLiteral("gateTurns")] = s.gateTurns;
            lv[QStringLiteral("seed")] = static_cast<qint64>(s.seed);
            lv[QStringLiteral("moves")] = moves;
            levels.append(lv);
        }
        QJsonObject c;
        c[QStringLiteral("file")] = col.file;
        c[QStringLiteral("levels")] = levels;
        cols.append(c);
    }
    QJsonObject root;
    root[QStringLiteral("about")] = QStringLiteral(
        "One shortest solution per level, made by levelsmith. Moves are made before the flow starts; "
        "cells are [row, col]. parMoves is the solution's length; gateTurns are the quarter turns "
        "the gates give to magic pipes on the way, which the game also counts as moves.");
    root[QStringLiteral("collections")] = cols;
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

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

std::vector<Move> toMoves(const std::vector<CellMove>& moves, const Board& board)
{
    std::vector<Move> out;
    auto idx = [&](Cell c) { return board.inside(c.row, c.col) ? board.index(c) : -1; };
    for (const CellMove& m : moves)
        out.push_back(m.type == Move::Type::Turn ? Move::turn(idx(m.a)) : Move::swap(idx(m.a), idx(m.b)));
    return out;
}

} // namespace levelsmith
