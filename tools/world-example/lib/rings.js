'use strict';
// Ring geometry in longitude/latitude degrees: rings that cross the 180th
// meridian are split there (a ring around a pole is closed along it
// instead), then rounded to the written precision and cleaned.

const DECIMALS = 4;
// Longest step along a pole, in degrees of longitude.
const POLE_STEP = 90;

function signedArea(points) {
  let sum = 0;
  for (let i = 0; i < points.length; i++) {
    const [x1, y1] = points[i];
    const [x2, y2] = points[(i + 1) % points.length];
    sum += x1 * y2 - x2 * y1;
  }
  return sum / 2;
}

// Indices k of the edges ring[k] -> ring[k + 1] that jump across the
// meridian (more than half the globe in longitude).
function jumps(ring) {
  const found = [];
  for (let k = 0; k + 1 < ring.length; k++) {
    if (Math.abs(ring[k + 1][0] - ring[k][0]) > 180) found.push(k);
  }
  return found;
}

// Longitudes made continuous along the ring (steps of at most 180).
function unwrap(points) {
  const out = [points[0].slice()];
  for (let k = 1; k < points.length; k++) {
    let x = points[k][0];
    const prev = out[k - 1][0];
    while (x - prev > 180) x -= 360;
    while (prev - x > 180) x += 360;
    out.push([x, points[k][1]]);
  }
  return out;
}

// The part of an open ring on one side of the line x = m (inside(x) true),
// with the crossing points added.
function clip(points, m, inside) {
  const out = [];
  for (let k = 0; k < points.length; k++) {
    const a = points[k];
    const b = points[(k + 1) % points.length];
    if (inside(a[0])) out.push(a);
    if ((a[0] - m) * (b[0] - m) < 0) {
      out.push([m, a[1] + ((m - a[0]) * (b[1] - a[1])) / (b[0] - a[0])]);
    }
  }
  return out;
}

// A ring that crosses the meridian twice: the parts on both sides, the
// far one moved by 360 degrees back into -180..180. Open rings.
function splitAtMeridian(open) {
  const u = unwrap(open);
  const xs = u.map((p) => p[0]);
  const m = Math.max(...xs) > 180 ? 180 : -180;
  const near = clip(u, m, (x) => (m > 0 ? x <= m : x >= m));
  const far = clip(u, m, (x) => (m > 0 ? x >= m : x <= m)).map(([x, y]) => [x - Math.sign(m) * 360, y]);
  return [near, far];
}

// A ring around a pole (it crosses the meridian once): its points from the
// one after the crossing, then along the pole back to the start. Open ring.
function closeAlongPole(open, crossing) {
  const n = open.length;
  const seq = [];
  for (let k = 1; k <= n; k++) seq.push(open[(crossing + k) % n]);
  const u = unwrap(seq);
  const first = u[0][0];
  const last = u[u.length - 1][0];
  if (Math.abs(last - first) !== 360) throw new Error('polar ring does not go round the globe');
  const meanLat = u.reduce((s, p) => s + p[1], 0) / u.length;
  const pole = meanLat < 0 ? -90 : 90;
  const steps = Math.ceil(360 / POLE_STEP);
  for (let s = 0; s <= steps; s++) u.push([last + ((first - last) * s) / steps, pole]);
  return u;
}

// Open rings in -180..180 for one closed input ring.
function splitRing(closed) {
  const open = closed.slice(0, -1);
  const found = jumps(closed);
  if (found.length === 0) return { rings: [open], kind: 'plain' };
  if (found.length === 1) return { rings: [closeAlongPole(open, found[0])], kind: 'pole' };
  if (found.length === 2) return { rings: splitAtMeridian(open), kind: 'split' };
  throw new Error(`ring crosses the 180th meridian ${found.length} times`);
}

function formatCoordinate(v) {
  const text = v.toFixed(DECIMALS);
  return /^-0\.0*$/.test(text) ? text.slice(1) : text;
}

// Rounds an open ring to the written precision and drops consecutive
// duplicates (also between the last point and the first). Returns the
// text pairs, or null for a degenerate ring (fewer than three distinct
// points or no area), with the number of points dropped.
function roundRing(open) {
  const pairs = [];
  let dropped = 0;
  for (const [x, y] of open) {
    const pair = [formatCoordinate(x), formatCoordinate(y)];
    const prev = pairs[pairs.length - 1];
    if (prev && prev[0] === pair[0] && prev[1] === pair[1]) dropped++;
    else pairs.push(pair);
  }
  while (pairs.length > 1) {
    const a = pairs[0];
    const b = pairs[pairs.length - 1];
    if (a[0] !== b[0] || a[1] !== b[1]) break;
    pairs.pop();
    dropped++;
  }
  const numbers = pairs.map(([x, y]) => [Number(x), Number(y)]);
  if (pairs.length < 3 || signedArea(numbers) === 0) return { pairs: null, dropped: dropped + pairs.length };
  return { pairs, dropped, area: signedArea(numbers) };
}

// Index pairs [i, j] of edges i -> i + 1 and j -> j + 1 of a closed ring
// (open point list) that cross each other properly.
function crossings(points) {
  const side = (p, q, r) => Math.sign((q[0] - p[0]) * (r[1] - p[1]) - (q[1] - p[1]) * (r[0] - p[0]));
  const n = points.length;
  const found = [];
  for (let i = 0; i < n; i++) {
    const a = points[i];
    const b = points[(i + 1) % n];
    for (let j = i + 2; j < n; j++) {
      if (i === 0 && j === n - 1) continue;  // neighbours through the closing edge
      const c = points[j];
      const d = points[(j + 1) % n];
      if (side(a, b, c) * side(a, b, d) < 0 && side(c, d, a) * side(c, d, b) < 0) found.push([i, j]);
    }
  }
  return found;
}

// Drops vertices until the ring no longer crosses itself (the source's
// simplification leaves a few small loops): for each crossing, the end of
// one of the two edges whose removal leaves the fewest crossings and
// changes the area least. Returns the text pairs left and the number
// dropped.
function untangle(pairs) {
  let current = pairs;
  let dropped = 0;
  const numbers = (list) => list.map(([x, y]) => [Number(x), Number(y)]);
  for (let found = crossings(numbers(current)); found.length; found = crossings(numbers(current))) {
    const n = current.length;
    const [i, j] = found[0];
    const area = signedArea(numbers(current));
    let best = null;
    for (const k of [i, (i + 1) % n, j, (j + 1) % n]) {
      const candidate = current.filter((_, m) => m !== k);
      const points = numbers(candidate);
      const score = [crossings(points).length, Math.abs(signedArea(points) - area)];
      if (!best || score[0] < best.score[0] || (score[0] === best.score[0] && score[1] < best.score[1])) {
        best = { candidate, score };
      }
    }
    if (best.score[0] >= found.length) throw new Error('cannot undo a ring crossing itself');
    current = best.candidate;
    dropped++;
  }
  return { pairs: current, dropped };
}

module.exports = { splitRing, roundRing, untangle, crossings, jumps, signedArea };
