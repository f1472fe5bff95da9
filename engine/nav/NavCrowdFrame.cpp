// The per-frame part of NavCrowd: links, steering speeds, the priority rule,
// and the transforms following their agents.
#include "engine/nav/NavCrowd.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cmath>

#include "engine/nav/NavCrowdAgent.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshBuilder.h"
#include "engine/nav/NavMeshFlags.h"
#include "engine/nav/NavMeshLinks.h"
#include "engine/nav/NavMeshSystem.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/util/Log.h"

namespace engine {

using namespace navcrowd;

// Puts an agent that has walked up to a link onto it. Until LeaveLink, the onLink flag keeps
// PrepareParams, the priority rule and planning away from the agent.
void NavCrowd::EnterLink(Agent& a) {
    dtCrowdAgent* ag = Crowd(a);
    const uint32_t linkRef = a.route[a.cursor];
    float s[3], e[3];
    // The last corridor polygon tells Detour which side the agent comes from, so s is the near end
    // and e the far one. On failure the agent asks for a new route to the same destination.
    if (dtStatusFailed(data_->navMesh->getOffMeshConnectionPolyEndPoints(ag->corridor.getLastPoly(), linkRef, s, e))) {
        a.requested = a.destination;
        a.pathPending = true;
        return;
    }
    a.onLink = true;
    a.linkIndex = a.cursor;
    a.linkTravel = 0.0f;
    a.link.valid = true;
    a.link.activated = system_.links().IsOpen(linkRef);
    a.link.startPos = FromF(s);
    a.link.endPos = FromF(e);
    a.link.offMeshLink = system_.links().OwnerOfPolygon(linkRef);
    ag->state = DT_CROWDAGENT_STATE_OFFMESH; // the crowd leaves it alone; neighbours still avoid it
    dtVcopy(ag->npos, s);
    dtVset(ag->vel, 0, 0, 0);
    dtVset(ag->nvel, 0, 0, 0);
    dtVset(ag->dvel, 0, 0, 0);
    ag->ncorners = 0;
    ag->nneis = 0;
    Dirty(a);
}

// Lands the agent at the far end and resumes its route. The end point is copied first because
// resetting a.link wipes it.
void NavCrowd::LeaveLink(Agent& a) {
    dtCrowdAgent* ag = Crowd(a);
    if (!ag || !a.onLink) return;
    const Vector3 end = a.link.endPos;
    a.onLink = false;
    a.link = OffMeshLinkData();
    uint32_t landing = 0;
    Vector3 q = end;
    const size_t next = a.linkIndex + 1;
    // The route already names the polygon after the link, so it is preferred to a search by
    // position, which could find another one nearby. An end that cannot be mapped to the mesh
    // takes the agent out of the crowd.
    if (a.hasPath && next < a.route.size() && data_->navMesh->isValidPolyRef(a.route[next])) {
        landing = a.route[next];
    } else if (!MapPoint(end, a.owner->areaMask, landing, q)) {
        Unplace(a);
        return;
    }
    ToF(q, ag->npos);
    ag->corridor.reset(landing, ag->npos);
    ag->boundary.reset();
    ag->state = DT_CROWDAGENT_STATE_WALKING;
    dtVset(ag->vel, 0, 0, 0);
    a.prevPos = q;
    // With the link at index 4, the landing polygon is route[5] and the cursor moves on to 6. A
    // route that stops at the link compares against 0, which no landing polygon equals, and is
    // planned again.
    if (a.hasPath && landing == (next < a.route.size() ? a.route[next] : 0)) {
        a.cursor = next + 1;
        Refill(a, true);
    } else if (a.hasPath || a.pathPending) {
        a.requested = a.hasPath ? a.destination : a.requested;
        a.pathPending = true;
    } else {
        crowd_->resetMoveTarget(a.crowdIndex);
    }
    Dirty(a);
}

// --- the frame -------------------------------------------------------------------

float NavCrowd::FinalDistanceEstimate(const Agent& a) const {
    // Distance left to the end of the corridor, for braking. Without corners it is the straight
    // line to the target. If the last known corner is not the end of the path, infinity keeps the
    // agent from braking; otherwise the segments are summed, so 3 to the first corner and 4 more
    // to the end give 7.
    const dtCrowdAgent* ag = Crowd(a);
    if (ag->ncorners == 0) return std::sqrt(dtVdist2DSqr(ag->npos, ag->corridor.getTarget()));
    if (!(ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END)) return Mathf::Infinity;
    float d = dtVdist(ag->npos, &ag->cornerVerts[0]);
    for (int i = 1; i < ag->ncorners; ++i) d += dtVdist(&ag->cornerVerts[(i - 1) * 3], &ag->cornerVerts[i * 3]);
    return d;
}

void NavCrowd::PrepareParams(Agent& a, float /*dt*/) {
    dtCrowdAgent* ag = Crowd(a);
    if (!ag || a.onLink) return;
    const NavMeshAgent& o = *a.owner;
    float speed = std::max(o.speed, 0.0f);
    if (a.hasPath && a.cursor >= a.route.size()) {
        // Only the last leg brakes, once the cursor has passed the whole route. The limit sqrt(2 *
        // a * d) is the speed that acceleration a can shed over distance d: with a = 8 and 0.25
        // left it is 2, with 1 left it is 4 and no longer limits a speed of 3.5.
        const float d = FinalDistanceEstimate(a);
        if (d <= o.stoppingDistance) speed = 0.0f;
        else if (o.autoBraking && o.acceleration > 0.0f)
            speed = std::min(speed, std::sqrt(2.0f * o.acceleration * (d - o.stoppingDistance)));
    }
    if (o.isStopped) speed = 0.0f;
    // Avoidance only toward neighbours that do not rank below this agent.
    const int own = Mathf::Clamp(o.avoidancePriority, 0, 99);
    // One neighbour with an equal or lower number is enough, since avoidance is a single switch
    // per agent. The neighbours are those the crowd found in its last update.
    bool avoid = false;
    for (int j = 0; speed > 0.0f && j < ag->nneis && !avoid; ++j) {
        const int other = slotOfCrowdIndex_[static_cast<size_t>(ag->neis[j].idx)];
        if (const Agent* n = Get(other); n && n->owner)
            avoid = Mathf::Clamp(n->owner->avoidancePriority, 0, 99) <= own;
    }
    const dtCrowdAgentParams params = ParamsOf(o, speed, avoid, FilterFor(o.areaMask));
    crowd_->updateAgentParameters(a.crowdIndex, &params);
}

// Replaces the crowd's separation of overlapping agents by one that respects avoidancePriority. It
// takes walkers back to where their velocity alone led, pushes overlapping ones apart in four
// rounds, then brings the corridors along. It needs prevPos as Step stored it before the crowd
// update.
void NavCrowd::ResolvePriorities(float dt) {
    const size_t max = static_cast<size_t>(crowd_->getAgentCount());
    std::vector<int>& walking = walking_;
    std::vector<int>& priority = priority_;
    std::vector<Disc>& discs = discs_;
    walking.clear();
    // Only entries of agents in the crowd are read: the crowd's neighbours are such agents.
    priority.resize(max);
    discs.resize(max);
    disp_.resize(max * 3);
    moved_.resize(max, 0);
    // The reference looks at every index of the crowd.
    if (!skipSettled_) {
        everyIndex_.resize(max);
        for (size_t i = 0; i < max; ++i) everyIndex_[i] = static_cast<int>(i);
    }
    for (int i : skipSettled_ ? placed_ : everyIndex_) {
        dtCrowdAgent* ag = At(i);
        const size_t at = static_cast<size_t>(i);
        const Agent* a = ag->active ? Get(slotOfCrowdIndex_[at]) : nullptr;
        priority[at] = a && a->owner ? Mathf::Clamp(a->owner->avoidancePriority, 0, 99) : 50;
        if (a && a->owner && ag->state == DT_CROWDAGENT_STATE_WALKING && !a->onLink) {
            walking.push_back(i);
            // Undo the crowd's even-handed pushes: where its velocity alone took the agent.
            float want[3] = {a->prevPos.x + ag->vel[0] * dt, a->prevPos.y + ag->vel[1] * dt,
                             a->prevPos.z + ag->vel[2] * dt};
            if (dtVdist2DSqr(want, ag->npos) > 1e-10f) {
                ag->corridor.movePosition(want, data_->query, crowd_->getFilter(ag->params.queryFilterType));
                dtVcopy(ag->npos, ag->corridor.getPos());
            }
        }
        discs[at] = {ag->npos[0], ag->npos[2], ag->params.radius};
    }
    float* const disp = disp_.data();
    // An agent's push depends only on where it and its neighbours stand: when none of them
    // moved in the last round, it is the push of that round, which moved nothing.
    unsigned char* const moved = moved_.data();
    std::vector<int>& pushing = pushing_;
    for (int iter = 0; iter < 4; ++iter) {
        // A round computes all pushes from the same positions and only then applies them, so the
        // order of the agents does not matter.
        pushing.clear();
        for (int i : walking) {
            const dtCrowdAgent* ag = At(i);
            const int nneis = ag->nneis;
            if (iter > 0 && skipSettled_ && !moved[i]) {
                bool stirred = false;
                for (int j = 0; j < nneis && !stirred; ++j) stirred = moved[ag->neis[j].idx];
                if (!stirred) continue;
            }
            pushing.push_back(i);
            float* d = &disp[static_cast<size_t>(i) * 3];
            dtVset(d, 0, 0, 0);
            float w = 0.0f;
            const int pa = priority[static_cast<size_t>(i)];
            const Disc me = discs[static_cast<size_t>(i)];
            for (int j = 0; j < nneis; ++j) {
                const int k = ag->neis[j].idx;
                const int pn = priority[static_cast<size_t>(k)];
                if (pn > pa) continue; // a lower rank never pushes
                // Out of reach, on the side-by-side copies: the test below on the same values.
                if (skipSettled_) {
                    const Disc& other = discs[static_cast<size_t>(k)];
                    const float dx = me.x - other.x, dz = me.z - other.z, touch = me.radius + other.radius;
                    if (dx * dx + dz * dz > touch * touch) continue;
                }
                const dtCrowdAgent* nei = At(k);
                // Against a higher rank this agent clears the whole overlap, against an equal one
                // half of it. Two radii of 0.5 at distance 0.8 overlap by 0.2: equals move 0.1
                // each, an outranked agent 0.2 and the other not at all, times kResolveFactor.
                const float share = pn < pa ? 1.0f : 0.5f;
                float diff[3];
                dtVsub(diff, ag->npos, nei->npos);
                diff[1] = 0.0f;
                const float reach = ag->params.radius + nei->params.radius;
                float dist = dtVlenSqr(diff);
                if (dist > reach * reach) continue;
                dist = std::sqrt(dist);
                float pen;
                if (dist < 1e-4f) {
                    // On top of each other: step aside across the heading, opposite ways.
                    if (i > k) dtVset(diff, -ag->dvel[2], 0, ag->dvel[0]);
                    else dtVset(diff, ag->dvel[2], 0, -ag->dvel[0]);
                    // If both have dvel (0, 0, 3.5), the higher index moves by -0.035 in x and the
                    // lower one by +0.035.
                    pen = 0.01f;
                } else {
                    pen = (reach - dist) * share * kResolveFactor / dist;
                }
                dtVmad(d, d, diff, pen);
                w += 1.0f;
            }
            if (w > 0.0f) dtVscale(d, d, 1.0f / w);
        }
        for (int i : walking) moved[i] = 0;
        for (int i : pushing) {
            dtCrowdAgent* ag = At(i);
            const float* d = &disp[static_cast<size_t>(i) * 3];
            const float before[3] = {ag->npos[0], ag->npos[1], ag->npos[2]};
            dtVadd(ag->npos, ag->npos, d);
            moved[i] = ag->npos[0] != before[0] || ag->npos[1] != before[1] || ag->npos[2] != before[2];
            // The copies must follow npos, or the early reach test of the next round would use old
            // positions.
            discs[static_cast<size_t>(i)].x = ag->npos[0];
            discs[static_cast<size_t>(i)].z = ag->npos[2];
        }
    }
    for (int i : walking) {
        // Cleared for the next frame: the rounds reset only walking agents, so an old flag on one
        // that has stopped walking would count as movement.
        moved[i] = 0;
        dtCrowdAgent* ag = At(i);
        // Not pushed at all: the corridor already stands where the agent does.
        const float* at = ag->corridor.getPos();
        if (ag->npos[0] == at[0] && ag->npos[1] == at[1] && ag->npos[2] == at[2]) continue;
        // movePosition keeps the agent on the mesh, so a push into a wall ends there, and npos
        // takes over that result.
        ag->corridor.movePosition(ag->npos, data_->query, crowd_->getFilter(ag->params.queryFilterType));
        dtVcopy(ag->npos, ag->corridor.getPos());
    }
}

void NavCrowd::Follow(Agent& a, float dt) {
    dtCrowdAgent* ag = Crowd(a);
    if (!ag) return;
    NavMeshAgent& o = *a.owner;
    if (a.onLink) {
        if (o.autoTraverseOffMeshLink && !o.isStopped && dt > 0.0f) {
            const float total = Vector3::Distance(a.link.startPos, a.link.endPos);
            // A link is crossed in a straight line at plain speed, without acceleration: at 3.5 a
            // link 7 long takes 2 seconds. A link of length 0 is left at once, so the division
            // below never has a zero total.
            a.linkTravel += std::max(o.speed, 0.0f) * dt;
            if (a.linkTravel >= total) LeaveLink(a);
            else ToF(Vector3::Lerp(a.link.startPos, a.link.endPos, a.linkTravel / total), ag->npos);
            Dirty(a);
        }
    } else if (a.hasPath && a.cursor < a.route.size() && IsLinkPoly(*data_->navMesh, a.route[a.cursor]) &&
               ag->corridor.getPathCount() <= 2 &&
               dtVdist2DSqr(ag->npos, ag->corridor.getTarget()) <= dtSqr(std::max(ag->params.radius, 0.05f))) {
        EnterLink(a);
    }
    // LeaveLink may have called Unplace, so the agent is looked up again instead of using the old
    // pointer.
    ag = Crowd(a);
    if (!ag) return;
    Transform& t = *o.transform();
    t.SetPosition(FromF(ag->npos) + Vector3::up() * o.baseOffset);
    const Vector3 v = VelocityOf(a, *ag);
    const Vector3 heading(v.x, 0.0f, v.z);
    if (o.angularSpeed > 0.0f && heading.sqrMagnitude() > 1e-6f && dt > 0.0f)
        t.SetRotation(Quaternion::RotateTowards(t.rotation(), Quaternion::LookRotation(heading), o.angularSpeed * dt));
    // Step compares the transform with this value to notice a move by a script, so it is read back
    // after the write.
    a.written = t.position();
}

// One navigation update: bring each agent in line with its owner, transform, mesh and route,
// simulate the crowd, correct its pushes, then move the transforms. With dt 0, placing and
// planning still happen but nothing is simulated.
void NavCrowd::Step(float dt) {
    Touch();
    if (!crowd_) return;
    const uint64_t version = system_.meshVersion();
    const bool meshChanged = version != seenVersion_;
    seenVersion_ = version;

    for (Agent& a : agents_) {
        if (!a.used) continue;
        if (!a.owner) { // destroyed without being disabled
            Unplace(a);
            a = Agent();
            continue;
        }
        NavMeshAgent& o = *a.owner;
        if (a.crowdIndex < 0 && !Place(a, o.transform()->position() - Vector3::up() * o.baseOffset, true)) continue;
        Dirty(a);
        if (!EnsureStart(a)) continue;
        dtCrowdAgent* ag = Crowd(a);
        // Moved by a script since the last frame: the agent follows the transform.
        const Vector3 now = o.transform()->position();
        if (!a.onLink && (now - a.written).sqrMagnitude() > 1e-6f) {
            const Vector3 want = now - Vector3::up() * o.baseOffset;
            float p[3];
            ToF(want, p);
            ag->corridor.movePosition(p, data_->query, crowd_->getFilter(ag->params.queryFilterType));
            dtVcopy(ag->npos, ag->corridor.getPos());
            // movePosition slides along the mesh and stops at its edges. Ending more than a radius
            // away from the wanted point means a jump, not a step: the agent is set down at the
            // mapped point and its route is planned again from there.
            if (dtVdist2DSqr(ag->npos, p) > dtSqr(std::max(o.radius, 0.05f))) {
                uint32_t ref = 0;
                Vector3 q;
                if (!MapPoint(want, o.areaMask, ref, q)) {
                    Unplace(a);
                    Place(a, want, true);
                    continue;
                }
                ToF(q, ag->npos);
                ag->corridor.reset(ref, ag->npos);
                ag->boundary.reset();
                if (a.hasPath) {
                    a.requested = a.destination;
                    a.pathPending = true;
                }
            }
            a.written = now;
        }
        if (meshChanged && a.hasPath && !RouteStillValid(a)) {
            a.requested = a.destination;
            a.pathPending = true;
        }
        // A request made while crossing a link stays pending until the agent has landed.
        if (a.pathPending && !a.onLink) Plan(a);
        Refill(a, false);
        PrepareParams(a, dt);
        // Taken after all corrections of npos and before the crowd moves it; ResolvePriorities
        // starts from here.
        a.prevPos = FromF(ag->npos);
    }

    if (dt > 0.0f) {
        crowd_->update(dt, nullptr);
        ResolvePriorities(dt);
    }
    for (Agent& a : agents_)
        if (a.used && a.owner && a.crowdIndex >= 0) Follow(a, dt);
    Touch();
}

} // namespace engine
