/*
 * Turns compact tables of titles, board sizes and difficulty into two lists of level plans: a
 * campaign of 100 levels and a set of eight fallback puzzles. The first three campaign plans carry
 * a fixed board, a tutorial and the moves it teaches; the others carry a GenSpec that specFor
 * makes from a Row, with hints on a few levels. The level's index ties a plan together: it picks
 * the row, texts, background, hints and seed, and the background then picks the palette. No board
 * is generated here and the tables are constant, so every call builds the same list again.
 */
#include "Campaign.h"

#include <algorithm>
#include <stdexcept>

namespace levelsmith {

// The first colour of each set is the liquid's and the six after it belong to the pipe roles,
// which is why blue can lead the DaySky set although no pipe there is blue. The braces fill
// Palette by position, so the order of the colours matters. OuterSpace has no branch of its own:
// it takes the last set, as does a misspelt name.
Palette paletteFor(const std::string& background)
{
    // Six pipe roles in six different colours in every chapter, so that the
    // colour-blind letters always tell them apart.
    Palette p;
    if (background == "NightHills") {
        p = {Color::Blue, Color::Yellow, Color::Green, Color::Orange, Color::Violet, Color::White, Color::Red};
    } else if (background == "DaySky" || background == "bluesky") {
        // No blue pipes against the blue sky.
        p = {Color::Blue, Color::Orange, Color::Green, Color::Violet, Color::Red, Color::White, Color::Yellow};
    } else if (background == "SnowyHills") {
        // No white pipes on the snow.
        p = {Color::Violet, Color::Orange, Color::Green, Color::Grey, Color::Red, Color::Blue, Color::Yellow};
    } else {
        // Out in space: bright pipes on the dark, and the dark red for the liquid inside them.
        p = {Color::Red, Color::White, Color::Yellow, Color::Blue, Color::Orange, Color::Violet, Color::Green};
    }
    return p;
}

namespace {

// Takes the column first, the reverse of Cell's own order, so the tutorials read as x then y.
// at(2, 0) is row 0, column 2: the third tile in the first line of a hand-made board.
Cell at(int col, int row) { return Cell{row, col}; }

// The base of every step: a message and the tiles to highlight. A step made by tap alone sets no
// awaited move; the helpers below add one.
TutorialStep tap(const std::string& text, std::vector<Cell> tiles)
{
    TutorialStep s;
    s.message = text;
    s.tiles = std::move(tiles);
    return s;
}

// The highlighted tiles and the awaited cells are separate lists, since a step may light only the
// tile still to be touched. One awaited cell means a turn, two mean a swap of that pair. With hold
// set, carryHold later extends the highlight to the steps that follow.
TutorialStep waitSwap(const std::string& text, std::vector<Cell> tiles, std::vector<Cell> cells, bool hold = false)
{
    TutorialStep s = tap(text, std::move(tiles));
    s.waitForSwap = std::move(cells);
    s.holdHilight = hold;
    return s;
}

// Same shape as waitSwap, but the move must be made by dragging. The callers list the dragged tile
// first and its destination second.
TutorialStep waitDrag(const std::string& text, std::vector<Cell> tiles, std::vector<Cell> cells, bool hold = false)
{
    TutorialStep s = tap(text, std::move(tiles));
    s.waitForDrag = std::move(cells);
    s.holdHilight = hold;
    return s;
}

// Waits for the first touch of a two-touch swap, so one cell is both highlighted and awaited. A
// waitSwap step naming the full pair comes next.
TutorialStep waitSelect(const std::string& text, Cell cell)
{
    TutorialStep s = tap(text, {cell});
    s.waitForSelect = cell;
    return s;
}

// A held highlight carries over to every later step of the tutorial.
void carryHold(std::vector<TutorialStep>& steps)
{
    // Once one step holds, the flag stays on to the end: in level 0 only the fourth of five steps
    // asks for it, and the fifth gets it too. Steps before it are untouched, and an empty list
    // stays empty, so generated levels pass through unchanged.
    bool held = false;
    for (TutorialStep& s : steps) {
        held = held || s.holdHilight;
        s.holdHilight = held;
    }
}

// One line of a level table in short form, which specFor expands into a full GenSpec. Whatever a
// row leaves out keeps the default given here: no special elements, cement by board size and a
// tension of 0.3.
struct Row {
    int index = 0;
    int rows = 0, cols = 0;
    int minPar = 0, maxPar = 0;
    char style = 'M'; // M mixed, T mostly turns, S mostly swaps, R turns only, W swaps only
    int crossings = 0;
    int portals = 0;
    int gates = 0;
    int magic = 0;
    int magicDecoys = 0;
    int frozen = 0;
    int frozenDecoys = 0;
    int blockers = -1; // -1: by board size
    double tension = 0.3;

    // Each setter returns the row itself so that calls can be chained onto R(...). The chain
    // starts from a temporary, so its result has to be copied, as the tables do; a reference to it
    // would dangle after the statement. Values are replaced rather than added up.
    Row& cross(int n) { crossings = n; return *this; }
    Row& portal(int n) { portals = n; return *this; }
    Row& gate(int g, int m) { gates = g; magic = m; return *this; }
    Row& freeze(int n, int decoys = 0) { frozen = n; frozenDecoys = decoys; return *this; }
    Row& block(int n) { blockers = n; return *this; }
    Row& tense(double t) { tension = t; return *this; }
};

// The leading numbers are all ints, so swapping two of them compiles without complaint. R(14, 5,
// 6, 7, 8, 'S') is level 14 with 5 rows, 6 columns, a par from 7 to 8 and mostly swaps.
Row R(int index, int rows, int cols, int minPar, int maxPar, char style)
{
    Row r;
    r.index = index;
    r.rows = rows;
    r.cols = cols;
    r.minPar = minPar;
    r.maxPar = maxPar;
    r.style = style;
    return r;
}

// The campaign's texts carry no index and are read by position, so a line inserted in the middle
// renames every level after it. The table also needs all 100 entries: a shorter list would still
// compile but leave null pointers at the end.
struct Texts {
    const char* title;
    const char* description;
};

// Titles and the banner's second line, one per level.
const Texts kCampaignTexts[100] = {
    {"First Flow", "A gentle twist to get things going."},
    {"Swap Meet", "Pipes that trade places."},
    {"Touch and Go", "Two touches make a swap."},
    {"Ready, Set, Flow", "Beat the flow to the goal."},
    {"Fast Forward", "Done early? Hurry it home."},
    {"Twisty Turns", "Turn, turn and turn again."},
    {"Slide Along", "Slip the pieces into line."},
    {"Set in Stone", "Some pipes just won't budge."},
    {"Around the Block", "Cement in the way? Go round."},
    {"Starry Road", "A longer road under the stars."},
    {"Easy Does It", "Catch your breath."},
    {"Moonlit Maze", "Twists and turns by moonlight."},
    {"Crossroads", "One pipe, two paths."},
    {"Figure Eight", "Loop the loop."},
    {"Sky Plumber", "Up, over and across."},
    {"Cloud Nine", "A breezy one."},
    {"Tangled Up", "Untie the knot."},
    {"Midday Dash", "The sun is up, and so is the pace."},
    {"Magic Gate", "Gates work a little magic."},
    {"Abracadabra", "Watch the magic pipes turn."},
    {"Windmill", "Round and round they go."},
    {"Sunny Spell", "A quick one in the sun."},
    {"Sky Road", "A long way to the goal."},
    {"Weather Vane", "Which way does it blow?"},
    {"Sunset Sprint", "The big finale of the skies."},
    {"First Frost", "Frozen pipes take their time."},
    {"Cool Cube", "Chilly and square."},
    {"Snowdrift", "Dig a path through the snow."},
    {"Chill Out", "Keep your cool as it flows."},
    {"Snowflake", "Small and pretty."},
    {"Slippery Slope", "Downhill all the way."},
    {"Icicle", "Sharp turns ahead."},
    {"Snow Storm", "Pipes everywhere!"},
    {"Sledge Run", "Fast and frosty."},
    {"Hot Cocoa", "A warm little breather."},
    {"Nippy Nose", "Don't get nipped."},
    {"Polar Route", "All aboard the flow."},
    {"Snowball", "It keeps on rolling."},
    {"Glacier", "Slow and steady."},
    {"Igloo", "Cosy corners."},
    {"Snow Slide", "Watch out below!"},
    {"Frozen Gate", "Magic in the cold."},
    {"Ice Rink", "Glide and spin."},
    {"Mitten Knit", "A woolly tangle."},
    {"Snow Angel", "Spread your wings."},
    {"Cold Snap", "Quick, before it freezes!"},
    {"Winter Maze", "Lost in the white."},
    {"Frosty Loop", "Crossing on the ice."},
    {"Snowplough", "Clear the way."},
    {"Penguin Line", "March in step."},
    {"Deep Freeze", "Colder still."},
    {"Ice Castle", "Towers of frost."},
    {"Northern Lights", "A dazzling route."},
    {"Whiteout", "Can you see the goal?"},
    {"Summit", "The top of the hill!"},
    {"Wormhole", "In one side, out the other."},
    {"Liftoff", "Three, two, one..."},
    {"Star Hop", "Jump between the stars."},
    {"Zero Gravity", "Nothing stays put."},
    {"Moon Base", "A calm crater to land in."},
    {"Orbit", "Go round, come back."},
    {"Comet Tail", "A long bright trail."},
    {"Space Walk", "One small step."},
    {"Nebula", "Colourful clouds of pipes."},
    {"Asteroid Belt", "Rocks all around."},
    {"Stardust", "A sprinkle of something easy."},
    {"Warp Speed", "Hold on tight!"},
    {"Satellite", "Signals from afar."},
    {"Black Hole", "Everything goes in."},
    {"Dusty Planet", "Rusty roads."},
    {"Rings of Rock", "A planet with style."},
    {"Space Station", "Dock and connect."},
    {"Meteor Shower", "Make a wish."},
    {"Cosmic Knot", "Crossings among the stars."},
    {"Starlight", "A gentle glow."},
    {"Star Trail", "Follow the sparkle."},
    {"Moon Dust", "A soft landing."},
    {"Gravity Well", "Pulled every which way."},
    {"Solar Flare", "Things heat up."},
    {"Twin Stars", "Two pairs of portals."},
    {"Rocket Fuel", "Fill her up."},
    {"Eclipse", "Darkness, then light."},
    {"Lunar Loop", "Round the moon and back."},
    {"Stargazer", "Look closely."},
    {"Deep Space", "Very, very far."},
    {"Quasar", "Bright and baffling."},
    {"Cosmic Breeze", "A breather among the stars."},
    {"Space Junk", "Tidy up the clutter."},
    {"Pulsar", "Keep the rhythm."},
    {"Supernova", "A bright burst."},
    {"Launch Pad", "Ready for takeoff."},
    {"Long Haul", "The long way round."},
    {"Star River", "Flowing through the night."},
    {"Edge of Space", "No turning back."},
    {"Constellation", "Connect the dots."},
    {"Big Dipper", "Scoop up the stars."},
    {"Cosmic Maze", "The trickiest puzzles yet."},
    {"Hyperdrive", "Faster than light."},
    {"Last Orbit", "Almost home."},
    {"Grand Finale", "The flow of all flows."},
};

// The generated campaign levels. Rows: index, size, par range, style, then
// the elements. Waves rise through each chapter with breathers between.
const Row kCampaignRows[] = {
    R(3, 3, 4, 2, 3, 'M').tense(0.0),
    R(4, 4, 4, 3, 4, 'M').tense(0.05),
    R(5, 4, 4, 4, 5, 'R').tense(0.1),
    R(6, 4, 4, 3, 4, 'W').tense(0.1),
    R(7, 4, 5, 4, 5, 'M').block(2).tense(0.15),
    R(8, 4, 5, 5, 6, 'T').block(3).tense(0.2),
    R(9, 5, 5, 6, 7, 'M').tense(0.3),
    R(10, 4, 4, 3, 4, 'S').tense(0.1),
    R(11, 5, 5, 7, 8, 'T').tense(0.35),
    R(12, 5, 5, 5, 6, 'M').cross(1).tense(0.2),
    R(13, 5, 5, 6, 7, 'T').cross(1).tense(0.3),
    R(14, 5, 6, 7, 8, 'S').tense(0.35),
    R(15, 4, 5, 4, 5, 'M').tense(0.15),
    R(16, 5, 6, 8, 9, 'M').cross(1).tense(0.4),
    R(17, 6, 6, 8, 10, 'M').tense(0.45),
    R(18, 5, 5, 4, 6, 'M').gate(1, 1).tense(0.2),
    R(19, 5, 6, 7, 8, 'T').gate(1, 2).tense(0.3),
    R(20, 6, 6, 8, 10, 'S').cross(1).tense(0.45),
    R(21, 4, 5, 4, 5, 'T').tense(0.15),
    R(22, 6, 6, 9, 10, 'M').gate(1, 1).tense(0.5),
    R(23, 6, 6, 9, 11, 'M').cross(1).tense(0.55),
    R(24, 6, 6, 10, 12, 'M').cross(1).gate(1, 1).tense(0.6),

    R(25, 5, 5, 4, 5, 'M').freeze(1, 0).tense(0.25),
    R(26, 5, 5, 5, 6, 'T').freeze(2, 0).tense(0.3),
    R(27, 5, 6, 6, 7, 'S').freeze(1, 2).tense(0.35),
    R(28, 6, 6, 7, 9, 'M').tense(0.5),
    R(29, 5, 5, 4, 5, 'T').tense(0.2),
    R(30, 5, 6, 7, 8, 'M').cross(1).freeze(1, 0).tense(0.4),
    R(31, 6, 6, 8, 9, 'M').tense(0.45),
    R(32, 6, 6, 8, 10, 'M').block(5).tense(0.5),
    R(33, 6, 6, 7, 8, 'T').tense(0.75),
    R(34, 5, 5, 4, 5, 'S').tense(0.2),
    R(35, 6, 6, 8, 10, 'M').gate(1, 1).freeze(1, 0).tense(0.5),
    R(36, 6, 7, 9, 10, 'M').freeze(0, 2).tense(0.55),
    R(37, 6, 6, 9, 10, 'M').cross(2).tense(0.55),
    R(38, 6, 6, 8, 9, 'S').freeze(3, 0).tense(0.5),
    R(39, 5, 6, 5, 6, 'T').tense(0.25),
    R(40, 6, 7, 10, 12, 'M').tense(0.65),
    R(41, 6, 6, 9, 10, 'T').gate(1, 2).tense(0.5),
    R(42, 6, 6, 9, 11, 'S').freeze(1, 0).tense(0.6),
    R(43, 6, 7, 10, 11, 'M').cross(2).tense(0.6),
    R(44, 5, 6, 5, 6, 'M').tense(0.3),
    R(45, 6, 6, 8, 9, 'T').tense(0.85),
    R(46, 7, 7, 10, 12, 'M').freeze(0, 2).tense(0.6),
    R(47, 6, 7, 10, 12, 'T').cross(2).freeze(1, 0).tense(0.6),
    R(48, 7, 7, 11, 12, 'M').block(6).tense(0.65),
    R(49, 5, 6, 6, 7, 'S').tense(0.3),
    R(50, 7, 7, 11, 13, 'T').gate(1, 1).freeze(2, 0).tense(0.65),
    R(51, 7, 7, 12, 13, 'M').tense(0.7),
    R(52, 7, 7, 12, 14, 'M').cross(2).tense(0.7),
    R(53, 7, 7, 12, 14, 'M').freeze(1, 2).tense(0.75),
    R(54, 7, 7, 13, 15, 'T').cross(1).gate(1, 2).freeze(1, 0).tense(0.8),

    R(55, 5, 5, 4, 5, 'M').portal(1).tense(0.25),
    R(56, 5, 6, 6, 7, 'T').portal(1).tense(0.3),
    R(57, 6, 6, 7, 8, 'M').portal(1).tense(0.4),
    R(58, 6, 6, 8, 9, 'S').tense(0.45),
    R(59, 5, 5, 4, 5, 'T').portal(1).tense(0.2),
    R(60, 6, 6, 8, 9, 'M').cross(1).portal(1).tense(0.45),
    R(61, 6, 7, 9, 10, 'M').tense(0.5),
    R(62, 6, 6, 8, 9, 'M').portal(1).freeze(1, 0).tense(0.45),
    R(63, 7, 7, 10, 11, 'M').tense(0.55),
    R(64, 7, 7, 10, 11, 'M').portal(1).block(7).tense(0.55),
    R(65, 5, 6, 5, 6, 'S').tense(0.25),
    R(66, 6, 6, 8, 9, 'T').tense(0.9),
    R(67, 7, 7, 10, 12, 'M').portal(2).tense(0.55),
    R(68, 7, 7, 10, 12, 'T').portal(1).gate(1, 2).tense(0.6),
    R(69, 7, 7, 11, 12, 'S').tense(0.6),
    R(70, 6, 7, 10, 12, 'M').cross(2).tense(0.6),
    R(71, 7, 7, 11, 12, 'T').portal(1).freeze(2, 0).tense(0.6),
    R(72, 7, 7, 12, 13, 'M').tense(0.65),
    R(73, 7, 7, 12, 13, 'T').cross(2).portal(1).tense(0.65),
    R(74, 5, 6, 6, 7, 'M').portal(1).tense(0.3),
    R(75, 7, 8, 12, 14, 'M').tense(0.65),
    R(76, 6, 7, 8, 9, 'M').freeze(0, 2).tense(0.4),
    R(77, 7, 8, 12, 14, 'T').gate(2, 2).tense(0.65),
    R(78, 7, 7, 10, 11, 'M').tense(0.9),
    R(79, 7, 8, 12, 14, 'M').portal(2).tense(0.65),
    R(80, 7, 8, 12, 14, 'M').freeze(2, 0).tense(0.7),
    R(81, 7, 8, 13, 14, 'M').cross(1).portal(1).tense(0.7),
    R(82, 7, 8, 13, 15, 'M').cross(2).tense(0.7),
    R(83, 6, 6, 7, 8, 'S').portal(1).tense(0.35),
    R(84, 8, 8, 13, 15, 'M').tense(0.7),
    R(85, 8, 8, 14, 16, 'M').cross(1).portal(2).tense(0.75),
    R(86, 6, 7, 7, 8, 'M').tense(0.35),
    R(87, 8, 8, 13, 15, 'M').block(8).tense(0.75),
    R(88, 7, 8, 11, 12, 'T').tense(0.95),
    R(89, 8, 8, 14, 16, 'T').portal(1).gate(1, 2).tense(0.75),
    R(90, 8, 8, 14, 16, 'M').freeze(0, 3).tense(0.75),
    R(91, 8, 8, 15, 17, 'M').portal(2).freeze(2, 0).tense(0.8),
    R(92, 8, 8, 15, 17, 'M').cross(2).tense(0.8),
    R(93, 7, 8, 12, 13, 'T').portal(1).tense(0.95),
    R(94, 8, 8, 15, 17, 'M').cross(2).portal(2).tense(0.8),
    R(95, 8, 8, 15, 17, 'M').gate(2, 2).freeze(1, 0).tense(0.85),
    R(96, 8, 8, 16, 18, 'M').cross(2).portal(1).gate(1, 1).tense(0.85),
    R(97, 8, 8, 14, 16, 'M').portal(1).tense(1.0),
    R(98, 8, 8, 16, 18, 'M').cross(1).portal(2).freeze(1, 0).tense(0.9),
    R(99, 8, 8, 17, 20, 'M').cross(2).portal(2).gate(1, 2).freeze(1, 0).tense(0.9),
};

// Chapters cover levels 0 to 11, 12 to 24, 25 to 54 and 55 to 99. The last three begin exactly
// where crosses, frozen pipes and portals get their hints, so moving a boundary means moving those
// too. The names must match the ones paletteFor compares.
std::string backgroundForCampaign(int index)
{
    if (index < 12)
        return "NightHills";
    if (index < 25)
        return "DaySky";
    if (index < 55)
        return "SnowyHills";
    return "OuterSpace";
}

// Expands a row into the generator's full settings. The two flags keep unexplained things off
// early boards: fixedAllowed permits fixed pipes and default cement, crossDecoys permits crosses
// that are only decoys. An explicit block() count in the row applies whatever fixedAllowed says.
GenSpec specFor(const Row& row, bool fixedAllowed, bool crossDecoys)
{
    GenSpec s;
    s.rows = row.rows;
    s.cols = row.cols;
    const int cells = row.rows * row.cols;
    // The path takes between 30% and 55% of the cells, rounded down. A 3 by 4 board has 12 cells,
    // giving 3 to 6; an 8 by 8 board has 64, giving 19 to 35. Multiplying before dividing matters,
    // because 3 / 10 alone would be zero in integers.
    s.minPath = std::max(2, cells * 3 / 10);
    // Keeps the upper limit at least one above the lower, so the range stays valid on tiny boards
    // where rounding could make the two meet.
    s.maxPath = std::max(s.minPath + 1, cells * 11 / 20);
    s.crossings = row.crossings;
    s.portalPairs = row.portals;
    s.gates = row.gates;
    s.magic = row.magic;
    s.magicDecoys = row.magicDecoys;
    s.frozen = row.frozen;
    s.frozenDecoys = row.frozenDecoys;
    // Zero is a real request for no cement, so only a negative count falls back to the board size.
    // By default a 5 by 5 board gets 25 / 10 = 2 blocks, while levels before fixed pipes get none.
    s.blockers = row.blockers >= 0 ? row.blockers : (fixedAllowed ? cells / 10 : 0);
    s.minPar = row.minPar;
    s.maxPar = row.maxPar;
    s.crossDecoys = crossDecoys;
    // The style sets separate shares of turning and moving pipes for the path and for the decoys.
    // What the two shares leave over is for fixed pipes: a mixed path has 0.5 + 0.3, leaving 0.2.
    // R and W leave nothing over.
    switch (row.style) {
    case 'R': s.rotate = 1; s.move = 0; s.decoyRotate = 1; s.decoyMove = 0; break;
    case 'W': s.rotate = 0; s.move = 1; s.decoyRotate = 0; s.decoyMove = 1; break;
    case 'T':
        s.rotate = 0.75; s.move = 0.12; s.decoyRotate = 0.65; s.decoyMove = 0.15;
        break;
    case 'S':
        s.rotate = 0.25; s.move = 0.55; s.decoyRotate = 0.2; s.decoyMove = 0.55;
        // Mostly-swap levels, and mixed ones with a lower figure, also ask for a minimum share of
        // swaps. The shares above only set what kinds of pipe there are and don't by themselves
        // make the solution use swaps.
        s.minSwapShare = 0.4;
        break;
    // Takes 'M' and also any letter not listed above, so a mistyped style quietly becomes a mixed
    // level.
    default:
        s.rotate = 0.5; s.move = 0.3; s.decoyRotate = 0.45; s.decoyMove = 0.3;
        s.minSwapShare = 0.2;
        break;
    }
    if (!fixedAllowed) {
        // Before fixed pipes are introduced every pipe turns or moves.
        double r = s.rotate / (s.rotate + s.move);
        // Dividing by the sum spreads the fixed share over the other two in proportion. A mixed
        // path goes from 0.5 and 0.3 to 0.625 and 0.375, its decoys from 0.45 and 0.3 to 0.6 and
        // 0.4. R and W come out unchanged. A style with both shares at zero would divide by zero
        // here.
        double d = s.decoyRotate / (s.decoyRotate + s.decoyMove);
        s.rotate = r;
        s.move = 1 - r;
        s.decoyRotate = d;
        s.decoyMove = 1 - d;
    }
    if (row.gates > 0) {
        // Each magic turn counts as a move in the game; keep them a small part of par.
        s.maxGateShare = 0.3;
    }
    // No row asks for more than two pairs, so three colours are enough to give each pair its own.
    // Rows with portals all use the OuterSpace background.
    if (row.portals > 0)
        s.portalColors = {Color::Yellow, Color::White, Color::Red};
    return s;
}

// Each hint names a role rather than a cell, because the tile is only known after generation. The
// level's row must therefore contain what its hint points at: level 12 needs its cross, 18 its
// gate and magic pipe, 25 its frozen pipe and 55 its portal pair. Most levels return an empty
// list.
std::vector<TutorialHint> hintsFor(int index)
{
    switch (index) {
    case 3:
        return {{Role::Source, "After a countdown the flow starts here. On easy it waits for you!"},
                {Role::PathPipe, "Pipes fill one after another. Fix the path before the flow gets there!"},
                {Role::Drain, "Turn and swap the pipes to reach the goal. Off you go!"}};
    case 4:
        return {{Role::Drain, "Path done early? Touch FASTFORWARD at the bottom left to rush the flow home."},
                {Role::Source, "Fewer moves and less time win shinier trophies!"}};
    case 7:
        // Level 7 is also where campaignPlan starts to allow fixed pipes, and its row asks for two
        // cement blocks, so both hints have something to show.
        return {{Role::FixedPipe, "Pipes in this colour are fixed: they won't turn or move."},
                {Role::Blocker, "Cement blocks stop the flow. Find a way around!"}};
    case 12:
        return {{Role::Cross, "A cross carries two paths at once. The flow can pass through it twice!"}};
    case 18:
        return {{Role::Gate, "This is a gate. Each time the flow goes through it..."},
                {Role::Magic, "...every empty magic pipe like this one makes a quarter turn!"}};
    case 25:
        return {{Role::Frozen, "Brrr! Frozen pipes fill very slowly. Handy when you need more time!"}};
    case 55:
        return {{Role::Portal, "The flow dives into this portal..."},
                {Role::PortalPartner, "...and pops out of the one with the same colour!"}};
    default:
        return {};
    }
}

// Teaches turning on a 3 by 3 board. Only the last column's top two tiles need a turn, and the
// steps guide the player through them from top to bottom.
LevelPlan handLevel0()
{
    LevelPlan p;
    p.hand = true;
    p.handBoard = "S3 I1r E1r\n"
                  "E0r E2r I1r\n"
                  "I0r E3r D2\n";
    p.handTutorial = {
        tap("Hi there! This is the start: the flow comes out here.", {at(0, 0)}),
        tap("Your job: lead it all the way to the goal.", {at(2, 2)}),
        waitSwap("Touch this pipe to turn it.", {at(2, 0)}, {at(2, 0)}),
        waitSwap("Nice! Now turn this one too.", {at(2, 1)}, {at(2, 1)}, true),
        tap("The path is complete! When play starts, the flow runs to the goal.", {at(2, 2)}),
    };
    // Must repeat the moves the tutorial waits for, in the same order. Naming the same cell twice
    // stands for a turn.
    p.handMoves = {{at(2, 0), at(2, 0)}, {at(2, 1), at(2, 1)}};
    return p;
}

// Teaches swapping by drag. The first drag goes up from row 2 to row 1 in column 0, the second
// down from row 0 to row 1 in column 1. The board text, the awaited cells and handMoves describe
// the same squares, so a change to one has to be carried into the others.
LevelPlan handLevel1()
{
    LevelPlan p;
    p.hand = true;
    p.handBoard = "S0 I1m I0m\n"
                  "I1m E1m E2m\n"
                  "E0m I0m D2\n";
    p.handTutorial = {
        tap("Pipes in this colour can swap places with a neighbour.", {at(1, 1)}),
        waitDrag("Drag this pipe up onto its neighbour to swap them.", {at(0, 2)}, {at(0, 2), at(0, 1)}),
        waitDrag("Now drag this one down into the gap.", {at(1, 0)}, {at(1, 0), at(1, 1)}, true),
        tap("Connected! The flow will find its way to the goal.", {at(2, 2)}),
    };
    p.handMoves = {{at(0, 2), at(0, 1)}, {at(1, 0), at(1, 1)}};
    return p;
}

// Teaches swapping by two touches on a wider board of 3 rows and 4 columns, which puts the goal at
// at(3, 2). The first swap is vertical and the second horizontal, so both directions are seen.
LevelPlan handLevel2()
{
    LevelPlan p;
    p.hand = true;
    p.handBoard = "S3 E1m E2m I1m\n"
                  "I0m I1m E2m E0m\n"
                  "E3m I1m I0m D2\n";
    // Select and swap steps come in pairs. The swap step highlights only the second tile but
    // awaits both, because the first was already selected in the step before.
    p.handTutorial = {
        waitSelect("Here's another way to swap. Touch this pipe...", at(1, 0)),
        waitSwap("...then touch its neighbour. Swap!", {at(1, 1)}, {at(1, 0), at(1, 1)}),
        waitSelect("Your turn. Touch this one...", at(2, 1)),
        waitSwap("...and then this one.", {at(3, 1)}, {at(2, 1), at(3, 1)}, true),
        tap("Well done! Drag or touch: whichever you like.", {at(3, 2)}),
    };
    p.handMoves = {{at(1, 0), at(1, 1)}, {at(2, 1), at(3, 1)}};
    return p;
}

} // namespace

// Builds the plans in level order, so a plan's place in the list equals its index. The fields
// common to all levels are filled in after the branch: the hand-made functions return a whole new
// plan, which would overwrite anything set earlier.
std::vector<LevelPlan> campaignPlan()
{
    std::vector<LevelPlan> plans;
    for (int i = 0; i < 100; ++i) {
        LevelPlan p;
        if (i == 0)
            p = handLevel0();
        else if (i == 1)
            p = handLevel1();
        else if (i == 2)
            p = handLevel2();
        else {
            // Rows are found by their index field, not by position, so their order in the table is
            // free. The scan doesn't stop at a match, so of two rows with one index the later
            // would win. A gap in the table throws instead of yielding a default level.
            const Row* row = nullptr;
            for (const Row& r : kCampaignRows)
                if (r.index == i)
                    row = &r;
            if (!row)
                throw std::logic_error("campaign row missing for level " + std::to_string(i));
            // The limits follow the hints: fixed pipes and default cement from level 7, cross
            // decoys from level 12.
            p.spec = specFor(*row, i >= 7, i >= 12);
            p.tension = row->tension;
            p.hints = hintsFor(i);
        }
        carryHold(p.handTutorial);
        p.index = i;
        p.title = kCampaignTexts[i].title;
        p.description = kCampaignTexts[i].description;
        p.background = backgroundForCampaign(i);
        p.palette = paletteFor(p.background);
        // The first seed depends on the index alone, so it stays the same between runs and isn't
        // affected by edits to other levels. Level 3 starts at 1000 + 3 * 7919 = 24757.
        p.seed = 1000u + static_cast<unsigned>(i) * 7919u;
        plans.push_back(std::move(p));
    }
    return plans;
}

// These plans are all generated, with no hand-made board or hints, so special elements appear here
// without explanation.
std::vector<LevelPlan> fallbackPlan()
{
    struct Fallback {
        Texts texts;
        const char* background;
        Row row;
    };
    // The row index here is the puzzle's place in this list, 0 to 7, and has nothing to do with
    // campaign levels of the same number. It also feeds the seed, so renumbering a puzzle changes
    // its starting seed.
    const Fallback list[] = {
        {{"Daily Drip", "A fresh puzzle, straight from the tap."}, "bluesky", R(0, 5, 5, 5, 6, 'M').tense(0.3)},
        {{"Leaky Logic", "Think before it spills."}, "NightHills", R(1, 5, 6, 6, 8, 'T').cross(1).tense(0.4)},
        {{"Brain Splash", "Make a splash with your brain."}, "DaySky", R(2, 6, 6, 7, 9, 'S').tense(0.45)},
        {{"Plumb Lucky", "Fortune favours the plumber."}, "SnowyHills", R(3, 6, 6, 8, 9, 'M').freeze(2, 0).tense(0.5)},
        {{"Flow Motion", "Smooth moves only."}, "OuterSpace", R(4, 6, 6, 8, 10, 'T').portal(1).tense(0.5)},
        {{"Tap Dance", "Quick feet, quick turns."}, "bluesky", R(5, 6, 7, 9, 10, 'M').gate(1, 1).tense(0.55)},
        {{"Drip Drop", "Every drop counts."}, "SnowyHills", R(6, 7, 7, 10, 12, 'T').cross(1).freeze(1, 0).tense(0.6)},
        {{"Gush Rush", "The daily dash to the drain."}, "OuterSpace", R(7, 7, 7, 10, 12, 'M').portal(1).gate(1, 1).tense(0.65)},
    };
    std::vector<LevelPlan> plans;
    for (const Fallback& f : list) {
        LevelPlan p;
        p.index = f.row.index;
        p.title = f.texts.title;
        p.description = f.texts.description;
        p.background = f.background;
        p.palette = paletteFor(p.background);
        // Both flags are on for every puzzle, even index 0: the gradual introduction belongs to
        // the campaign only.
        p.spec = specFor(f.row, true, true);
        p.tension = f.row.tension;
        // Uses its own base and step, so a fallback puzzle doesn't start from the seed of the
        // campaign level with the same index. Index 1 starts at 500000 + 104729 = 604729.
        p.seed = 500000u + static_cast<unsigned>(f.row.index) * 104729u;
        plans.push_back(std::move(p));
    }
    return plans;
}

} // namespace levelsmith
