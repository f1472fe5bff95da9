#pragma once
// The route a recording walks: the level's walk graph from its start point,
// taking each node's first exit, to its finish point, and the length of that
// walk over the navigation mesh.
#include <string>
#include <vector>

#include "engine/util/Math.h"

namespace game {

// The nodes' positions in walking order; empty, with `problem` set, when there is no
// start point or the walk never reaches a finish.
std::vector<engine::Vector3> WalkGraphRoute(std::string& problem);

// The walk leg by leg, each measured over the mesh by a DistanceCalculator (a leg the mesh
// cannot route counts straight). One measure from the route's start to its end would miss a
// route that comes back beside its start, as the campaign's do: out to the core and back to the exit.
float RouteWalkLength(const std::vector<engine::Vector3>& route);

} // namespace game
