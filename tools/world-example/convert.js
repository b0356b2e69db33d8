'use strict';
// Converts the 1:110m countries of world-atlas and the figures of
// country-json into the example files of examples/world (or the folder
// given as the only argument). Prints every region that does not join by
// code and every change made to the shapes; stops on any check that fails.

const fs = require('fs');
const path = require('path');

const { decodeArcs, outerRings } = require('./lib/topology');
const { splitRing, roundRing, untangle, crossings, jumps, signedArea } = require('./lib/rings');
const { loadFigures, joinRegion } = require('./lib/joins');
const files = require('./lib/files');
const { attribution } = require('./lib/attribution');

const EXPECTED = { regions: 177, joinedByCode: 164, continents: 7 };
const RESERVED = new Set(['#EXTREMES#', '#UNKNOWN#']);

function check(condition, message) {
  if (!condition) throw new Error(`check failed: ${message}`);
}

function packageFile(pkg, file) {
  return path.join(path.dirname(require.resolve(`${pkg}/package.json`)), file);
}

function readJson(pkg, file) {
  return JSON.parse(fs.readFileSync(packageFile(pkg, file), 'utf8'));
}

// The shapes of one region: its outer rings split, rounded and cleaned.
function regionRings(arcs, geometry, stats, log) {
  const { rings, holes } = outerRings(arcs, geometry);
  stats.holes += holes;
  if (holes) log(`  ${geometry.properties.name}: ${holes} hole(s) left out`);
  const out = [];
  for (const ring of rings) {
    const { rings: pieces, kind } = splitRing(ring);
    if (kind === 'split') {
      stats.splitRings++;
      log(`  ${geometry.properties.name}: ring split at the 180th meridian`);
    } else if (kind === 'pole') {
      stats.poleRings++;
      log(`  ${geometry.properties.name}: ring closed along the pole`);
    }
    for (const piece of pieces) {
      const rounded = roundRing(piece);
      stats.droppedPoints += rounded.dropped;
      if (!rounded.pairs) {
        stats.degenerateRings++;
        log(`  ${geometry.properties.name}: degenerate ring dropped`);
        continue;
      }
      const { pairs, dropped } = untangle(rounded.pairs);
      if (dropped) {
        stats.untangledPoints += dropped;
        stats.untangledRegions.push(geometry.properties.name);
        log(`  ${geometry.properties.name}: ${dropped} point(s) dropped where the ring crossed itself`);
      }
      check(pairs.length >= 3, `${geometry.properties.name}: ring left with fewer than three points`);
      out.push(pairs);
    }
  }
  check(out.length > 0, `${geometry.properties.name}: no ring left`);
  return out;
}

// Fidelity of the written shapes: closed-ring order, no crossing, no step
// across the map, coordinates in range.
function checkRing(keyword, pairs) {
  const points = pairs.map(([x, y]) => [Number(x), Number(y)]);
  check(signedArea(points) < 0, `${keyword}: ring written counter-clockwise`);
  check(crossings(points).length === 0, `${keyword}: ring crosses itself`);
  check(jumps(points.concat([points[0]])).length === 0, `${keyword}: ring steps across the map`);
  for (const [x, y] of points) check(Math.abs(x) <= 180 && Math.abs(y) <= 90, `${keyword}: point out of range`);
}

function main() {
  const outDir = path.resolve(process.argv[2] || path.join(__dirname, '..', '..', 'examples', 'world'));
  const log = (line) => process.stdout.write(line + '\n');
  const topology = readJson('world-atlas', 'countries-110m.json');
  const figures = loadFigures((file) => readJson('country-json', path.join('src', file)));
  const arcs = decodeArcs(topology);
  const stats = {
    holes: 0,
    splitRings: 0,
    poleRings: 0,
    droppedPoints: 0,
    degenerateRings: 0,
    untangledPoints: 0,
    untangledRegions: [],
    joinedByCode: 0,
  };
  const withoutFigures = [];
  const joinNotes = [];

  const countries = topology.objects.countries.geometries.map((geometry) => {
    const { region, how, country } = joinRegion(geometry, figures);
    if (how === 'code') stats.joinedByCode++;
    else if (how === 'table') joinNotes.push(`${region.name} (${region.keyword}): joined by name to '${country}'`);
    else joinNotes.push(`${region.name} (${region.keyword}): no figures; continent ${region.continent}`);
    const missing = ['population', 'area', 'life'].filter((k) => region[k] === null);
    if (missing.length) withoutFigures.push(`${region.name} (${missing.join(', ')})`);
    return region;
  });
  log('Joins other than by code:');
  joinNotes.forEach((line) => log(`  ${line}`));
  log(`Regions with missing figures: ${withoutFigures.join('; ')}`);

  log('Shapes:');
  for (const [i, geometry] of topology.objects.countries.geometries.entries()) {
    countries[i].rings = regionRings(arcs, geometry, stats, log);
  }
  countries.sort((a, b) => (a.keyword < b.keyword ? -1 : a.keyword > b.keyword ? 1 : 0));

  const continentNames = [...new Set(countries.map((c) => c.continent))].sort();
  const continents = continentNames.map((name) => ({ keyword: name.replace(/ /g, '_'), name }));
  for (const c of countries) c.continent = c.continent.replace(/ /g, '_');

  check(countries.length === EXPECTED.regions, `${countries.length} regions`);
  check(stats.joinedByCode === EXPECTED.joinedByCode, `${stats.joinedByCode} regions joined by code`);
  check(continents.length === EXPECTED.continents, `${continents.length} continents`);
  const keywords = new Set();
  for (const c of countries) {
    const own = [c.keyword].concat(c.rings.length > 1 ? c.rings.map((_, i) => `${c.keyword}_${i + 1}`) : []);
    for (const k of own) {
      check(!keywords.has(k) && !/[\s]/.test(k) && !RESERVED.has(k), `keyword '${k}'`);
      keywords.add(k);
    }
    check(!/[\t\n]/.test(c.name), `name '${c.name}'`);
    c.rings.forEach((pairs) => checkRing(c.keyword, pairs));
  }
  for (const c of continents) check(!keywords.has(c.keyword), `continent keyword '${c.keyword}'`);

  const licence = (pkg) => fs.readFileSync(packageFile(pkg, 'LICENSE'), 'utf8').replace(/\r\n?/g, '\n');
  const outputs = {
    'countries.gfx': files.countriesGfx(countries),
    'continents.gfx': files.continentsGfx(countries, continents),
    'world.hierarchy': files.hierarchy(countries),
    'countries.data': files.data(countries),
    'ATTRIBUTION.md': attribution({
      stats,
      countries: countries.length,
      rings: countries.reduce((n, c) => n + c.rings.length, 0),
      joinNotes,
      withoutFigures,
      worldAtlasLicence: licence('world-atlas'),
      countryJsonLicence: licence('country-json'),
    }),
  };
  fs.mkdirSync(outDir, { recursive: true });
  for (const [name, text] of Object.entries(outputs)) {
    check(!text.includes('\r'), `${name}: line ends other than LF`);
    fs.writeFileSync(path.join(outDir, name), text);
    log(`${name}: ${Buffer.byteLength(text)} bytes, ${text.split('\n').length - 1} lines`);
  }
  log(
    `${countries.length} regions (${stats.joinedByCode} joined by code), ${continents.length} continents; ` +
      `${stats.holes} hole(s) left out, ${stats.splitRings} ring(s) split, ${stats.poleRings} closed along a pole, ` +
      `${stats.degenerateRings} degenerate ring(s), ${stats.droppedPoints} repeated point(s) and ` +
      `${stats.untangledPoints} crossing point(s) dropped`,
  );
}

main();
