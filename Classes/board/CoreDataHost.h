#pragma once
// What the board rules ask of the turn driver that owns the cells: the cell lookup, its image and
// clean-tip lists, and the few outside effects a rule triggers (selection marker and sound, the
// stage number, the stage-3 tutorial). The rules themselves never draw or animate.

#include <string>
#include <vector>

class ChessNode;

class CoreDataHost {
public:
    virtual ~CoreDataHost() = default;

    // The cell of (x, y), or the shared outside cell when x or y lies outside 0..9.
    virtual ChessNode* getObject(int x, int y) = 0;
    // Appends to the image list: the selection, the cells that received a moving tile, or the
    // leftover tiles, depending on the rule that runs.
    virtual void pushImageVector(ChessNode* cell) = 0;
    // Replaces the hint with a copy of the given group.
    virtual void setCleanTipArray(const std::vector<ChessNode*>& cells) = 0;

    // Runs once per cell of a newly selected group of two or more, in selection order; the host
    // switches the cell's selection marker on.
    virtual void showSelectMarker(ChessNode* cell) = 0;
    virtual void playEffect(const std::string& path) = 0;
    virtual int getCurrentStage() = 0;
    // Asked by the move check when the stage-3 lesson is due.
    virtual void createTutorialController(int stage) = 0;
};
