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
    ~TileSprite() override;
    bool init() override;

    // Refills the opening list from (cfg.t, cfg.a) and returns the picture's frame name.
    std::string getImage(dataConfig cfg);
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
    int getTileT() const { return t; }
    int getTileA() const { return a; }
    bool isTileFix() const { return isFix; }
    bool hasStar() const { return starPlaced; }

    void setTileStars();
    void playStarEffect();

    tw::Sprite* getStar() const { return star; }
    const char* getTypeName() const override { return "TileSprite"; }

  protected:
    TileSprite() = default;
    template <class T, class... Args> friend T* tw::createObject(Args&&... args);

  private:
    int32_t t = 0;
    int32_t a = 0;
    bool isFix = false;
    bool isPathCell = false;
    int column = 0;
    int row = 0;
    std::vector<tw::core::TilePath> paths;
    bool starPlaced = false;
    tw::Sprite* star = nullptr; // a child of the tile
};
