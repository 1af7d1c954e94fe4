#pragma once

#include <cstdint>
#include <memory>

namespace engine {

class Mesh;

// Procedural meshes and mesh utilities. Conventions for every mesh the renderer draws: triangles wind
// clockwise seen from their front (outside), as the left-handed axes (x right, y up, z forward) make
// natural; uv (0, 0) is the bottom left of the texture image. Each call makes a fresh mesh.
class Meshes {
public:
    static std::shared_ptr<Mesh> Cube();                    // edge 1, centred, a normal per face
    static std::shared_ptr<Mesh> Quad();                    // 1 x 1 in the XY plane, facing -z
    static std::shared_ptr<Mesh> Sphere(int segments = 24); // diameter 1, smooth, latitude/longitude uvs
    // Diameter 1, smooth; each subdivision splits every triangle in four (0: the 20-face icosahedron).
    static std::shared_ptr<Mesh> Icosphere(int subdivisions = 1);
    // `count` small quads scattered over a sphere of `radius` around the origin, facing its centre,
    // with white to faintly tinted vertex colours: a star field for an unlit material, far enough out
    // to look fixed. Stars span 0.25 to 0.5 degrees (2 to 4 pixels on a 540-pixel, 60-degree view).
    // The same seed gives the same sky; it leaves the game's random generator alone.
    static std::shared_ptr<Mesh> StarField(int count, float radius, uint32_t seed);

    // Gives each triangle its own three vertices with the face normal: hard facets in any shader.
    static void FlatShade(Mesh& mesh);
    // Smooth normals: each vertex gets the area-weighted average of its triangles' normals.
    static void ComputeNormals(Mesh& mesh);
};

}  // namespace engine
