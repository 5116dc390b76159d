/*
 * Finds where a ray enters a box, sphere or y-aligned capsule centred on the origin of its own
 * space. The direction must have unit length, so that t is a distance. On a miss, t and normal are
 * left as they were.
 */
#include "platform/physics/ray_tests.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <limits>

namespace engine::raytest {

bool Box(const glm::vec3& o, const glm::vec3& d, const glm::vec3& h, float maxDistance, float& t,
         glm::vec3& normal) {
    float enter = -std::numeric_limits<float>::infinity();
    float exit = std::numeric_limits<float>::infinity();
    int axis = -1;
    float side = 0.0f;
    for (int i = 0; i < 3; ++i) {
        if (std::abs(d[i]) < 1e-12f) {
            // A ray parallel to these faces hits only if it already runs between them.
            if (o[i] < -h[i] || o[i] > h[i]) return false;
            continue;
        }
        float inv = 1.0f / d[i];
        float t1 = (-h[i] - o[i]) * inv;
        float t2 = (h[i] - o[i]) * inv;
        float s = -1.0f;  // entering through the negative face
        if (t1 > t2) {
            std::swap(t1, t2);
            s = 1.0f;
        }
        // The ray is inside once it has entered all three slabs, so the latest entry decides
        // distance and face. From x = -5 along +x with half extent 1, enter is 4 and the normal
        // (-1, 0, 0).
        if (t1 > enter) {
            enter = t1;
            axis = i;
            side = s;
        }
        exit = std::min(exit, t2);
        if (enter > exit) return false;
    }
    if (axis < 0 || enter < 0.0f || enter > maxDistance) return false;
    t = enter;
    normal = glm::vec3(0.0f);
    normal[axis] = side;
    return true;
}

bool Sphere(const glm::vec3& o, const glm::vec3& d, float r, float maxDistance, float& t,
            glm::vec3& normal) {
    float b = glm::dot(o, d);
    float c = glm::dot(o, o) - r * r;
    if (c > 0.0f && b > 0.0f) return false;  // outside and moving away
    float disc = b * b - c;
    if (disc < 0.0f) return false;
    // The nearer root: from z = -5 along +z with radius 1, b is -5, c is 24, and the hit is at 4.
    // From inside it is negative.
    float hit = -b - std::sqrt(disc);
    if (hit < 0.0f || hit > maxDistance) return false;
    t = hit;
    normal = glm::normalize(o + d * hit);
    return true;
}

bool Capsule(const glm::vec3& o, const glm::vec3& d, float r, float hs, float maxDistance, float& t,
             glm::vec3& normal) {
    // The first entry into the union of the side and the two end spheres.
    bool found = false;
    float best = maxDistance;
    float a = d.x * d.x + d.z * d.z;
    if (a > 1e-12f) {
        float b = o.x * d.x + o.z * d.z;
        float c = o.x * o.x + o.z * o.z - r * r;
        float disc = b * b - a * c;
        if (disc >= 0.0f) {
            float hit = (-b - std::sqrt(disc)) / a;
            float y = o.y + d.y * hit;
            if (hit >= 0.0f && hit <= best && y >= -hs && y <= hs) {
                best = hit;
                found = true;
                glm::vec3 p = o + d * hit;
                normal = glm::normalize(glm::vec3(p.x, 0.0f, p.z));
            }
        }
    }
    // Needs an origin outside the capsule: from its middle, a ray along the axis could enter an
    // end sphere from within. CastRay skips such origins.
    for (float end : {-hs, hs}) {
        float ts;
        glm::vec3 n;
        if (Sphere(o - glm::vec3(0.0f, end, 0.0f), d, r, best, ts, n) && (!found || ts < best)) {
            best = ts;
            normal = n;
            found = true;
        }
    }
    if (found) t = best;
    return found;
}

}  // namespace engine::raytest
