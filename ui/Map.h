// The map page's picture: the explored ground, one pixel per terrain cell, in the colours
// of the cells' biomes and content, centred on the hero. Regions are painted every frame
// of play into system memory; the patches' vertex buffers follow only when the page opens.
// The patches' million tiny triangles are drawn once into a window-sized texture after each
// opening (and again when the window or the centre changes); every frame of the page then
// draws that texture as one quad over the map window.
#pragma once
#include "platform/d3d11.h"
#include "platform/xmath.h"
#include "ui/MapField.h"

class DynamicRegion;

class Map {
public:
    // Registers itself as Mediator::map.
    explicit Map(bool* result);
    ~Map();
    Map(const Map&) = delete;
    Map& operator=(const Map&) = delete;

    // A region the terrain has just filled; it must stay as it is until the next paint.
    bool AddRegion(DynamicRegion* region);
    bool PaintRegions();
    // Uploads the patches painted since the last upload.
    bool UpdatePatches();
    // The size of the map window, centred in the window; the picture shows only inside it.
    void SetWindow(NumXY<UINT> area);
    // The hero's patch and its eight neighbours around the hero.
    bool Draw();
    // The same around any world point, through the picture.
    bool DrawAround(DirectX::XMFLOAT3 centre);
    // The patches themselves around a world point, clipped to the map window.
    bool DrawPatches(DirectX::XMFLOAT3 centre);

    const MapField& GetField() const { return field; }

private:
    // Makes the picture's texture and views for a window of this size.
    bool CreatePicture(NumXY<UINT> win);
    void ReleasePicture();
    // Draws the patches into the picture, then binds the frame's targets again.
    bool RenderPicture(DirectX::XMFLOAT3 centre);
    // The quad over the map window's pixels, texel for pixel.
    bool WriteQuad(NumXY<UINT> win);

    ID3D11Buffer* pIndexBuffer; // shared by all patches
    MapField field;
    ID3D11Texture2D* pPictureTexture;
    ID3D11RenderTargetView* pPictureTarget;
    ID3D11ShaderResourceView* pPictureView;
    ID3D11Buffer* pQuadBuffer;
    NumXY<UINT> pictureSize; // the window the picture was made for
    NumXY<UINT> mapWindow;
    // What the picture shows: the translation and the patch of its centre, unless stale.
    DirectX::XMFLOAT2 pictureShift;
    NumXY<int> pictureHere;
    bool pictureStale;
};
