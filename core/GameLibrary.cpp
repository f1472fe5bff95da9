// The game library: the six subsystems compiled together.
namespace game {
int LibraryVersion() { return 1; }
} // namespace game
