'use strict';
// The example's ATTRIBUTION.md: sources, licences and what the conversion
// changed, with the figures of the run that wrote it.

const { SPELLING_BY_FILE } = require('./joins');

// One line per country that a file of figures spells differently.
function spellings() {
  const lines = [];
  for (const [file, names] of Object.entries(SPELLING_BY_FILE)) {
    for (const [ours, theirs] of Object.entries(names)) lines.push(`'${ours}' is read as '${theirs}' in ${file}`);
  }
  return lines;
}

function attribution(run) {
  const { stats } = run;
  const list = (lines) => lines.map((line) => `- ${line}`).join('\n');
  return `# Sources of the world example

Made with Natural Earth. Free vector and raster map data @ naturalearthdata.com.

| Files | Source | Version | Licence |
|---|---|---|---|
| countries.gfx, continents.gfx | Natural Earth 1:110m admin 0 countries, as TopoJSON in the npm package \`world-atlas\` (countries-110m.json) | world-atlas 2.0.2 | Natural Earth: public domain; world-atlas: ISC |
| countries.data, world.hierarchy | \`country-json\` (country-by-iso-numeric, -population, -continent, -surface-area, -life-expectancy) | country-json 2.3.0 | MIT |

The figures are those of country-json (population and life expectancy of
about 2018, surface area in km²). They are not authoritative: they serve
to show the map viewer at work, not to inform about the countries.

The files are written by \`tools/world-example\` (\`npm ci\`, then
\`node convert.js\`), which regenerates them byte for byte.

## What the conversion changed

- Shapes: ${run.countries} regions, ${run.rings} rings. Each polygon's outer
  ring only, closed (first vertex repeated), longitude and latitude in
  degrees with four decimals, written clockwise (the shape hint "concave"
  reverses them when drawn, so block tops face up).
- Holes left out: ${stats.holes} (Lesotho's hole in South Africa; Lesotho is
  a region of its own).
- Rings split at the 180th meridian: ${stats.splitRings} (Fiji and Russia), so
  that they do not draw as bands across the map.
- Rings around a pole closed along it at latitude -90, in steps of at most
  90 degrees of longitude: ${stats.poleRings} (Antarctica; the source stops it
  at about -85.6).
- Repeated points after rounding dropped: ${stats.droppedPoints}; degenerate
  rings (all points equal) dropped: ${stats.degenerateRings}.
- Points dropped where a simplified ring of the source crossed itself (a
  small loop that would leave an unfilled wedge): ${stats.untangledPoints}
  (${stats.untangledRegions.join(', ') || 'none'}).
- Joins: regions are joined to the figures by their three-digit numeric
  country code (${stats.joinedByCode} of ${run.countries}); a short table in the
  converter handles the others:
${list(run.joinNotes.concat(spellings())).replace(/^/gm, '  ')}
- Missing figures are written as "?" (null):
${list(run.withoutFigures).replace(/^/gm, '  ')}
- Regions without a code get Natural Earth's three-letter code as keyword
  (CYN, SOL, KOS); multi-polygon countries get one record per polygon
  (keyword, "_", number) and a record naming its parts.
- Continents: country-json's, with blanks in names replaced by "_" in
  keywords (North_America, South_America).
- Life-years: life expectancy × population, rounded to whole years; the
  population column beside it (lifePopulation) counts only regions whose life
  expectancy is known, so that a continent's life expectancy, computed from
  the two sums, is a true average. No rate is stored: densities and life
  expectancies are computed by world.terrov from the sums at every level.

## world-atlas licence (ISC)

\`\`\`
${run.worldAtlasLicence.trimEnd()}
\`\`\`

## country-json licence (MIT)

\`\`\`
${run.countryJsonLicence.trimEnd()}
\`\`\`
`;
}

module.exports = { attribution };
