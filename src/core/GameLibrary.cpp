// Anchors the game library so it always has at least one translation unit.
namespace rollover {
int GameLibraryAnchor() { return 0; }
}  // namespace rollover
