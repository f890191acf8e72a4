#!/bin/sh
# sameresults.sh BUILD OUT: what BUILD's plugin-host makes of every VRML file of the repository,
# of generated grids, small shapes and shared nodes, and of the demonstration scripts, under OUT
# (node lists, meshes, saved scenes, the demonstration's outputs). Run it for the build before and
# after a change that must not change results, then `diff -r -I 'Date: ' -I 'Hostname='
# -x preview-toured.bmp -x tour-panned.bmp OUT1 OUT2` (the exporter writes the date, the recorder
# demonstration a port of its own, and how far the panorama tours turn follows the machine's pace).
set -e
build=$(cd "$1" && pwd)
mkdir -p "$2"
out=$(cd "$2" && pwd)
repo=$(cd "$(dirname "$0")/.." && pwd)
host="$build/bin/plugin-host"
# A copy of a build's bin, lib and modules folders runs on its own libraries.
export LD_LIBRARY_PATH="$build/lib"

mkdir -p "$out/generated"
python3 - "$out/generated" <<'EOF'
import sys
folder = sys.argv[1]
def grid(n, v2):
    points = "".join("%.4f %.4f %.4f,\n" % (x * 0.1, y * 0.1, (x * y % 17) * 0.01)
                     for y in range(n + 1) for x in range(n + 1))
    quads = "".join("%d, %d, %d, %d, -1,\n" % (a, a + 1, a + n + 2, a + n + 1)
                    for a in (y * (n + 1) + x for y in range(n) for x in range(n)))
    if v2:
        return ("#VRML V2.0 utf8\nGroup { children [ Shape { geometry IndexedFaceSet {\n coord Coordinate { point [\n"
                + points + "] }\n coordIndex [\n" + quads + "] creaseAngle 0.5 } } ] }\n")
    return ("#VRML V1.0 ascii\nSeparator {\nShapeHints { creaseAngle 0.5 }\nCoordinate3 { point [\n" + points
            + "] }\nIndexedFaceSet { coordIndex [\n" + quads + "] }\n}\n")
box = "0 0 0, 1 0 0, 1 1 0, 0 1 0, 0 0 1, 1 0 1, 1 1 1, 0 1 1"
faces = "0, 3, 2, 1, -1, 4, 5, 6, 7, -1, 0, 1, 5, 4, -1, 1, 2, 6, 5, -1, 2, 3, 7, 6, -1, 3, 0, 4, 7, -1"
def shapes(n, v2):
    text = "#VRML V2.0 utf8\nGroup { children [\n" if v2 else "#VRML V1.0 ascii\nSeparator {\n"
    for i in range(n):
        x, y, red = i % 50 * 2.0, i // 50 * 2.0, i % 7 / 7.0
        if v2:
            text += ("DEF Box Transform { translation %g %g 0 children Shape {\n appearance Appearance { material "
                     "Material { diffuseColor %.3f 0.5 0.5 } }\n geometry IndexedFaceSet { coord Coordinate { point "
                     "[ %s ] } coordIndex [ %s ] } } }\n" % (x, y, red, box, faces))
        else:
            text += ("DEF Box Separator { Translation { translation %g %g 0 }\n Material { diffuseColor %.3f 0.5 0.5 }\n"
                     " Coordinate3 { point [ %s ] } IndexedFaceSet { coordIndex [ %s ] } }\n" % (x, y, red, box, faces))
    return text + ("] }\n" if v2 else "}\n")
# One coordinate node under several face sets, one face set shown again and again.
def shared(v2):
    if v2:
        return ("#VRML V2.0 utf8\nDEF P Coordinate { point [ %s ] }\n"
                "DEF S Shape { geometry DEF F IndexedFaceSet { coord USE P coordIndex [ %s ] } }\n"
                "Transform { translation 3 0 0 children [ USE S ] }\n"
                "Transform { translation 0 3 0 children [ Shape { geometry USE F } ] }\n"
                "Transform { translation 0 0 3 children [ Shape { geometry IndexedFaceSet { coord USE P "
                "coordIndex [ 0, 1, 2, -1 ] } } ] }\n" % (box, faces))
    return ("#VRML V1.0 ascii\nSeparator { DEF P Coordinate3 { point [ %s ] }\n"
            "DEF F IndexedFaceSet { coordIndex [ %s ] }\n"
            "Translation { translation 3 0 0 } USE F\n"
            "DEF G Separator { Translation { translation 0 3 0 } USE F IndexedFaceSet { coordIndex [ 0, 1, 2, -1 ] } }\n"
            "USE G }\n" % (box, faces))
for v2, ext in ((False, "v1"), (True, "v2")):
    for n in (3, 40):
        open("%s/grid%d_%s.wrl" % (folder, n, ext), "w").write(grid(n, v2))
    for n in (5, 300):
        open("%s/shapes%d_%s.wrl" % (folder, n, ext), "w").write(shapes(n, v2))
    open("%s/shared_%s.wrl" % (folder, ext), "w").write(shared(v2))
EOF

mkdir -p "$out/import"
(cd "$repo" && find fuzz vrml demo -name '*.wrl' -o -name '*.wrz' -o -name '*.wrl.gz' | sort) > "$out/files.txt"
(cd "$out/generated" && ls | sort | sed "s|^|$out/generated/|") >> "$out/files.txt"
i=0
while read -r file; do
    i=$((i + 1))
    case $file in /*) path=$file ;; *) path=$repo/$file ;; esac
    printf 'import %s quiet\nnodes\nsave %s/import/%d.scene\n' "$path" "$out" $i > "$out/import/$i.script"
    (cd "$repo" && timeout 120 "$host" run "$out/import/$i.script" > "$out/import/$i.out" 2>&1; echo "exit $?" >> "$out/import/$i.out") || true
    sed -i "s|$out|OUT|g" "$out/import/$i.out"
done < "$out/files.txt"
sed -i "s|$out|OUT|g" "$out/files.txt"

# The demonstration in a copy of the repository's scripts and data, as demo/CMakeLists.txt runs it.
work="$out/demo"
mkdir -p "$work/out"
rm -rf "$repo/out"
mkdir -p "$repo/out"
for script in modules stairs imaging panorama wall modelling vrml-export vrml-import; do
    (cd "$repo" && timeout 600 "$host" run "demo/$script.script" > "$work/$script.stdout" 2>&1; echo "exit $?" >> "$work/$script.stdout") || true
done
cp -r "$repo/out/." "$work/out/"
