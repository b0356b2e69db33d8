'use strict';
// Decoding of the quantized, delta-encoded topology: arcs become point
// lists in degrees, a geometry's polygons become their outer rings.

// Every arc as absolute [longitude, latitude] points.
function decodeArcs(topology) {
  const [sx, sy] = topology.transform.scale;
  const [tx, ty] = topology.transform.translate;
  return topology.arcs.map((arc) => {
    let x = 0;
    let y = 0;
    return arc.map(([dx, dy]) => {
      x += dx;
      y += dy;
      return [x * sx + tx, y * sy + ty];
    });
  });
}

// A ring from arc indices; index i < 0 is arc ~i reversed. Each arc after
// the first starts where the previous one ended: that point is skipped.
function ringFromArcs(arcs, indices) {
  const ring = [];
  for (const i of indices) {
    const arc = i < 0 ? arcs[~i].slice().reverse() : arcs[i];
    for (let k = ring.length ? 1 : 0; k < arc.length; k++) ring.push(arc[k]);
  }
  const first = ring[0];
  const last = ring[ring.length - 1];
  if (first[0] !== last[0] || first[1] !== last[1]) {
    throw new Error('ring is not closed');
  }
  return ring;
}

// The outer ring of each polygon of a geometry, and the number of holes
// left out.
function outerRings(arcs, geometry) {
  let polygons;
  if (geometry.type === 'Polygon') polygons = [geometry.arcs];
  else if (geometry.type === 'MultiPolygon') polygons = geometry.arcs;
  else throw new Error(`unexpected geometry type ${geometry.type}`);
  let holes = 0;
  const rings = polygons.map((polygon) => {
    holes += polygon.length - 1;
    return ringFromArcs(arcs, polygon[0]);
  });
  return { rings, holes };
}

module.exports = { decodeArcs, outerRings };
