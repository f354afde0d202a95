#pragma once

#include "engine/scene/Sprite.h"
#include "game/core/TrackRules.h"
#include "game/level/LevelTypes.h"

#include <string>
#include <vector>

// One square tile of the board: its codes, its cell, its openings and the star the ball may
// collect on it. The board creates tiles and moves them; the codes never change.
class TileSprite : public tw::Sprite {
  public:
    static TileSprite* create();
    // The factory the board uses: picture and openings from the codes, then the record.
    static TileSprite* create(dataConfig cfg);
    // The same from the core's cell, as the board builds its tiles.
    static TileSprite* create(const tw::core::Cell& cell, bool pathCell);
    ~TileSprite() override;
    bool init() override;

    // Refills the opening list from (cfg.t, cfg.a) and returns the picture's frame name.
    std::string getImage(dataConfig cfg);
    std::string getImage(const tw::core::Cell& cell);
    // The frame a tile of these codes shows (the plain blank for codes without a picture).
    static const char* pictureOf(const tw::core::Cell& cell);
    std::vector<tw::core::TilePath> getMyTilePath() const { return paths; }

    // The cell size; every length of the board is derived from these two.
    static float getTileWidth() { return 132.0f; }
    static float getTileHeight() { return 132.0f; }

    int getIndexI() const { return column; }
    int getIndexJ() const { return row; }
    // Records the tile's cell; the sprite itself is not moved.
    void setIndex_ij(int i, int j) {
        column = i;
        row = j;
    }
    int getTileT() const { return cell.kind; }
    int getTileA() const { return cell.opening; }
    bool isTileFix() const { return cell.fixed; }
    // The kind, opening code and fixed flag as the rules see them.
    const tw::core::Cell& getCell() const { return cell; }
    bool hasStar() const { return starPlaced; }

    void setTileStars();
    // The star taken off again (a saved play brings back the stars it was dealt).
    void removeTileStar();
    void playStarEffect();

    tw::Sprite* getStar() const { return star; }
    const char* getTypeName() const override { return "TileSprite"; }

  protected:
    TileSprite() = default;
    template <class T, class... Args> friend T* tw::createObject(Args&&... args);

  private:
    tw::core::Cell cell; // the kind (t), opening code (a) and fixed flag of the record
    bool isPathCell = false;
    int column = 0;
    int row = 0;
    std::vector<tw::core::TilePath> paths;
    bool starPlaced = false;
    tw::Sprite* star = nullptr; // a child of the tile
};
