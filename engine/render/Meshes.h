#pragma once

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

    // Gives each triangle its own three vertices with the face normal: hard facets in any shader.
    static void FlatShade(Mesh& mesh);
    // Smooth normals: each vertex gets the area-weighted average of its triangles' normals.
    static void ComputeNormals(Mesh& mesh);
};

}  // namespace engine
