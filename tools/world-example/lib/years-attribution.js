'use strict';
// The ATTRIBUTION.md of examples/world-years: the table's source, licence
// and what the conversion did, with the figures of the run that wrote it.

function yearsAttribution(run) {
  const list = (lines) => lines.map((line) => `- ${line}`).join('\n');
  const licence = run.resource.licenses.map((l) => `${l.title} (${l.name}, ${l.path})`).join('; ');
  const spelled = Object.entries(run.spelling).map(([theirs, ours]) => `'${theirs}' is the map's '${ours}'`);
  return `# Sources of the world-years example

Free data from Gapminder.org, CC BY 4.0: population, life expectancy at
birth and babies per woman, ${run.years[0]} to ${run.years[run.years.length - 1]} every five years.

| File | Source | Version | Licence |
|---|---|---|---|
| countries-years.data | Gapminder Foundation, as the table \`${run.resource.path}\` ("${run.resource.title}") of the npm package \`${run.package.name}\` | ${run.package.name} ${run.package.version} | the table: ${licence}; the package: BSD-3-Clause |
| the outlines and the hierarchy | those of \`examples/world\` (Natural Earth, public domain); see its ATTRIBUTION.md | | |

Gapminder fills gaps in its series with estimates and draws history within
today's borders; it aims to show the big picture, not to support detailed
analysis. The figures here serve to show the map viewer's sliders at work,
not to inform about the countries.

The file is written by \`tools/world-example/convert-years.js\` from the
unpacked package (see that folder's README), which regenerates it byte for
byte.

## What the conversion did

- Regions: the ${run.regions} of the world example, in its order; ${run.joined} of them
  have figures, the others are written with "?" (null) for every year and
  show as the world example's countries without figures do.
- Joins: by the country's name in the world example's countries.data;
${list(spelled).replace(/^/gm, '  ')}
- Left out, as they are no region of the 1:110m map: ${run.notOnMap.map((n) => `'${n}'`).join(', ')}.
- Per year: the population; life-years, life expectancy x population,
  rounded to whole years; and the fertility weight, babies per woman x
  population, rounded. The weights are what the levels add up: dividing
  them by the population, world-years.terrov shows every country's and
  every continent's life expectancy and fertility as population-weighted
  averages.
`;
}

module.exports = { yearsAttribution };
